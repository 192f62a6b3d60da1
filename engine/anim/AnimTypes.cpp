/*
 * Makes the animation classes and the WrapMode enum known to the type registry, and hooks the
 * animation system into a world.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void RegisterAnimTypes(TypeRegistry& r) {
    // The enum is looked up by name first, so a repeated call does not declare it twice.
    if (!r.Find("WrapMode"))
        r.Enum("WrapMode", {{"Default", 0}, {"Once", 1}, {"Loop", 2}, {"PingPong", 4}, {"ClampForever", 8}});
    r.Register<AnimationClip>();
    r.Register<AnimationState>();
    r.Register<Animation>();
    r.Register<AnimatorController>();
    r.Register<Animator>();
}

void InstallAnimation(World& world) { AnimationSystem::Install(world); }

}  // namespace engine

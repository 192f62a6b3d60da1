/*
 * Registers PlaySkel by name, so the reflection system can find the method.
 */
#include "presentation/AnimationPlaySkel.h"

#include "engine/reflect/TypeRegistry.h"

void AnimationPlaySkel::Reflect(engine::TypeBuilder<AnimationPlaySkel>& t) {
    t.Base<engine::Component>().Method("PlaySkel", &AnimationPlaySkel::PlaySkel, engine::Optional{1});
}

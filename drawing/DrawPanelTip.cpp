/*
 * Starts a named animation on a tip, trying a static method found by name through the type
 * registry first and the node's own animation components second. A missing type, a missing method
 * and a std::exception thrown by the call all end in the same fallback.
 */
#include "drawing/DrawPanelTip.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"

void DrawPanelTip::Play(engine::Transform* tip, const char* name) {
    if (!tip) return;
    const engine::TypeInfo* facade = engine::TypeRegistry::Get().Find("LuaCall");
    if (const engine::MethodGroup* play = facade ? facade->FindStaticMethod("PlayAnim") : nullptr) {
        // The skeletal form: (trans, name, loop, act, track).
        const engine::Value args[] = {engine::Value(static_cast<engine::Object*>(tip)), engine::Value(name),
                                      engine::Value(true), engine::Value(), engine::Value(0)};
        try {
            engine::InvokeMethod(*play, nullptr, args);
            return;
        } catch (const std::exception&) {
            // Fall through to the frame animation of the tip.
        }
    }
    // An Animator wins when the node has both components; with neither, the call does nothing.
    engine::Node* node = tip->GetNode();
    if (auto* animator = node->GetComponent<engine::Animator>())
        animator->Play(name);
    else if (auto* animation = node->GetComponent<engine::Animation>())
        animation->Play(name);
}

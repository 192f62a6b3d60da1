// Frame animation of the facade: clips of the node's animation component.
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationState.h"
#include "engine/core/Node.h"
#include "engine/reflect/TypeInfo.h"
#include "boot/RunEnv.h"
#include "script/LuaCall.h"

using namespace engine;

void LuaCall::PlayAnim(Transform* trans, const std::string& name, ActionEx act, bool loop) {
    Animation* anim = trans ? trans->GetNode()->GetComponent<Animation>() : nullptr;
    if (!anim) return;
    AnimationState* state = anim->GetState(name);
    if (state) anim->Play(name);
    if (!act) return;
    Ref<Transform> node(trans);
    auto call = [act = std::move(act), node] { act(Value(static_cast<Object*>(node.Get()))); };
    if (!state) {
        RunEnv::DelayCall(0.1f, call);
        return;
    }
    if (loop) state->SetWrapMode(WrapMode::Loop);
    // A looping clip calls back once, after its first cycle.
    RunEnv::DelayCall(state->GetLength(), call);
}

void LuaCall::ChangeAnimationSpeed(Transform* trans, float speed) {
    Animation* anim = trans ? trans->GetNode()->GetComponent<Animation>() : nullptr;
    if (!anim) return;
    for (int i = 0; i < anim->GetClipCount(); ++i) anim->GetStateAt(i)->SetSpeed(speed);
}

void LuaCall::PlayAnimationUnscaleTime(Transform* trans) {
    // The real-time player belongs to the presentation layer; it is reached by its registered name.
    Component* c = trans ? trans->GetNode()->GetComponent("MakeAniUnscaleTime") : nullptr;
    if (!c || !c->GetTypeInfo()) return;
    if (const MethodGroup* play = c->GetTypeInfo()->FindMethod("Play")) InvokeMethod(*play, c, {});
}

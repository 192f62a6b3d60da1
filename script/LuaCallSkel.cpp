// Skeletal animation of the facade: the world variant (SkeletonSprite) and the UI variant
// (SkeletonImage) of a node, their states, skins and slots, and the runtime's queue on track 0.
#include "boot/RunEnv.h"
#include "content/SceneResMgr.h"
#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeletal/SkelState.h"
#include "engine/skeletal/SkeletonImage.h"
#include "engine/skeletal/SkeletonSprite.h"
#include "script/LuaCall.h"

using namespace engine;
using namespace engine::skeletal;

namespace {

// A null transform gives null, so callers can test the component alone.
SkeletonSprite* SkelCallWorld(Transform* t) { return t ? t->GetNode()->GetComponent<SkeletonSprite>() : nullptr; }
SkeletonImage* SkelCallUi(Transform* t) { return t ? t->GetNode()->GetComponent<SkeletonImage>() : nullptr; }

// act(trans) while the node lives (nil once it is gone).
Delegate<> SkelCallBack(const ActionEx& act, Transform* trans) {
    // The callback may run long after this call, so it holds a Ref and not the raw pointer, and
    // the node is looked up only when the call is made.
    Ref<Transform> node(trans);
    return [act, node] { act(Value(static_cast<Object*>(node.Get()))); };
}

}  // namespace

// The world variant wins when a node has both, and null means there is neither.
SkelState* LuaCall::GetAnimState(Transform* trans) {
    if (auto* w = SkelCallWorld(trans)) return w->GetState();
    if (auto* u = SkelCallUi(trans)) return u->GetState();
    return nullptr;
}

// Tries the skeleton first and the frame animation second, and a node that has both plays both.
// `called` records whether the skeleton path has already scheduled the callback.
void LuaCall::PlayAnim(Transform* trans, const std::string& name, bool loop, ActionEx act, int track) {
    if (!trans) return;
    bool called = false;
    SkelState* state = GetAnimState(trans);
    // The name is checked up front, so a skeleton without this animation is passed over without a
    // warning and the frame animation still gets its turn.
    if (state && state->Data() && state->Data()->FindAnimation(name)) {
        try {
            // The track is emptied first, so the new animation follows an empty one and not
            // whatever was playing.
            state->SetEmptyAnimation(track, 0);
            TrackEntry* e = state->SetAnimation(track, name, loop);
            if (act) {
                // The callback is a timed call and not a track event, so it comes once even when
                // the animation loops. If an earlier step throws, `called` stays false and act
                // passes to the frame animation.
                RunEnv::DelayCall(e->AnimationEnd(), SkelCallBack(act, trans));
                called = true;
            }
        } catch (const SkelError& e) {
            Log::Warning("LuaCall.PlayAnim: '" + trans->GetNode()->GetName() + "' animation '" + name + "': " + e.what());
        }
    }
    // A node with a frame animation plays the clip too; the callback comes once, from whichever
    // path scheduled it first.
    if (trans->GetNode()->GetComponent<Animation>()) PlayAnim(trans, name, called ? ActionEx() : std::move(act), loop);
}

void LuaCall::PlaySkelWithTrack(Transform* trans, const std::string& name, bool loop, ActionEx act, int track) {
    PlayAnim(trans, name, loop, std::move(act), track);
}

float LuaCall::GetSkelTime(Transform* trans, const std::string& name) {
    SkelState* state = GetAnimState(trans);
    const SkelAnimation* a = state && state->Data() ? state->Data()->FindAnimation(name) : nullptr;
    // Returns 0 both for a missing skeleton and for an unknown name, so a caller cannot tell these
    // apart from an animation of zero length.
    return a ? a->duration : 0.f;
}

Value LuaCall::GetCurrPlayAnimName(Transform* skel) {
    if (!skel) return {};
    auto* w = SkelCallWorld(skel);
    // A null node gives nil, but a node without the world variant gives an empty string, the UI
    // variant included.
    return Value(w ? w->CurrentAnimationName() : std::string());
}

void LuaCall::SetSkelSpeed(Transform* trans, float val) {
    if (auto* w = SkelCallWorld(trans)) w->Instance().timeScale = val;
    else if (auto* u = SkelCallUi(trans)) u->Instance().timeScale = val;
}

void LuaCall::SetSkelColor(Transform* trans, float r, float g, float b, float a) {
    // Channels arrive as 0..255 and are stored as 0..1, so 51 becomes 0.2. Alpha uses the same
    // scale, and only the UI variant is coloured.
    if (auto* u = SkelCallUi(trans)) u->color = Color(r / 255.f, g / 255.f, b / 255.f, a / 255.f);
}

// The UI variant is rebuilt whatever withInit says. The world variant is rebuilt only with
// withInit; otherwise the skin is swapped on the live skeleton.
void LuaCall::SetSkin(Transform* trans, const std::string& skin, bool withInit) {
    if (auto* u = SkelCallUi(trans)) {
        // The name must be stored before Initialize, which would otherwise run with the previous
        // skin name.
        u->Instance().initialSkinName = skin;
        u->Initialize(true);
        return;
    }
    auto* w = SkelCallWorld(trans);
    if (!w) return;
    if (withInit) {
        w->Instance().initialSkinName = skin;
        w->Initialize(true);
    } else if (Skeleton* s = w->GetSkeleton()) {
        s->SetSkin(skin);
    }
}

void LuaCall::ChangeSkelSkin(Transform* trans, const std::string& skinName) {
    auto* w = SkelCallWorld(trans);
    if (Skeleton* s = w ? w->GetSkeleton() : nullptr) s->SetSkin(skinName);
}

Value LuaCall::GetSkinName(Transform* trans) {
    Skeleton* s = nullptr;
    if (auto* w = SkelCallWorld(trans)) s = w->GetSkeleton();
    else if (auto* u = SkelCallUi(trans)) s = u->GetSkeleton();
    if (!s) return {};
    // A skeleton with no skin set reports "default", while nil means there is no skeleton at all.
    return Value(s->GetSkin() ? s->GetSkin()->Name() : std::string("default"));
}

void LuaCall::SetSlotsToSetupPose(Transform* skel) {
    // The two variants are handled by separate tests, so a node carrying both has both reset.
    if (auto* u = SkelCallUi(skel)) {
        if (Skeleton* s = u->GetSkeleton()) s->SetSlotsToSetupPose();
        u->Initialize(true);
    }
    if (auto* w = SkelCallWorld(skel)) {
        if (Skeleton* s = w->GetSkeleton()) s->SetSlotsToSetupPose();
        w->Initialize(true);
    }
}

void LuaCall::SetSlotShow(Transform* trans, const std::string& slotName, bool isShow) {
    auto* w = SkelCallWorld(trans);
    Skeleton* s = w ? w->GetSkeleton() : nullptr;
    // Works through alpha alone. Showing a slot sets full opacity and does not bring back an
    // earlier partial value.
    if (Slot* slot = s ? s->FindSlot(slotName) : nullptr) slot->color.a = isShow ? 1.f : 0.f;
}

void LuaCall::SetSlotSkin(Transform* trans, const std::string& slotName, Transform* texMgr, int id) {
    // The slot changer belongs to the presentation layer; it is reached by its registered name.
    Component* changer = trans ? trans->GetNode()->GetComponent("SkelSlotSkin") : nullptr;
    if (!changer || !changer->GetTypeInfo()) return;
    SceneResMgr* res = texMgr ? texMgr->GetNode()->GetComponent<SceneResMgr>() : nullptr;
    if (!res) {
        Log::Error("SetSlotSkin Has No SceneResMgr Component");
        return;
    }
    // The negative test comes first, because -1 cast to size_t would be a huge number. With three
    // textures, ids 0 to 2 pass.
    if (id < 0 || static_cast<size_t>(id) >= res->texList.size()) {
        Log::Error("SetSprFromMgr sprList out of range");
        return;
    }
    if (const MethodGroup* change = changer->GetTypeInfo()->FindMethod("Change")) {
        // The order, slot name and then texture, has to match the parameters of the method found
        // by name, since the compiler cannot check this call.
        const Value args[] = {Value(slotName), Value(static_cast<Object*>(res->texList[static_cast<size_t>(id)].Get()))};
        InvokeMethod(*change, changer, args);
    }
}

void LuaCall::SetMaskType(Transform* trans, int type) {
    // The range is checked before the cast, so only 0, 1 and 2 reach the enum. A SpriteRenderer
    // takes precedence over a skeleton.
    if (!trans || type < 0 || type > 2) return;
    auto mode = static_cast<MaskInteraction>(type);
    if (auto* sr = trans->GetNode()->GetComponent<SpriteRenderer>()) sr->maskInteraction = mode;
    else if (auto* w = SkelCallWorld(trans)) w->maskInteraction = mode;
}

// Queues entries on track 0. A loop of 3 adds three single plays, 0 adds one, and -1 adds one
// looping entry. With isReset the first entry replaces what is on the track and ignores delay,
// while later ones are appended with it.
void LuaCall::PlayAnimAppend(Transform* trans, const std::string& name, float delay, int loop, ActionEx act,
                             bool isReset) {
    SkelState* state = GetAnimState(trans);
    if (!state) return;
    try {
        const SkelAnimation* a = state->Data() ? state->Data()->FindAnimation(name) : nullptr;
        // Thrown into the handler below, so a missing animation and a runtime error share one
        // path.
        if (!a) throw SkelError("Animation not found: " + name);
        TrackEntry::Notice done;
        if (act) {
            Delegate<> call = SkelCallBack(act, trans);
            done = [call](TrackEntry&) { call(); };
        }
        int count = loop > 0 ? loop : 1;
        for (int i = 0; i < count; ++i) {
            bool looping = loop < 0;
            TrackEntry* e = i == 0 && isReset ? state->SetAnimation(0, a, looping) : state->AddAnimation(0, a, looping, delay);
            // Each entry gets the notice, so with a loop of 3 act is called for each of the three
            // plays and not just after the last.
            e->onComplete = done;
        }
    } catch (const SkelError& e) {
        Log::Warning("LuaCall.PlayAnimAppend: '" + trans->GetNode()->GetName() + "' animation '" + name + "': " + e.what());
        // On failure act runs at once, so a script waiting for it goes on. trans cannot be null
        // here, because a null one has no state and returned above.
        if (act) act(Value(static_cast<Object*>(trans)));
    }
}

void LuaCall::ClearAnimSeq(Transform* trans) {
    // Clears only track 0, the one PlayAnimAppend queues on; animations on other tracks keep
    // going.
    if (SkelState* state = GetAnimState(trans)) state->SetEmptyAnimation(0, 0);
}

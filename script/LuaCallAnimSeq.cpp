// The facade's own animation sequencers: entries play strictly one after another on track 0 of
// the node's skeletal state, each after its own delay; a looping entry hands over after one
// cycle and goes on looping when nothing follows. The target sequencer hands every callback of
// a chain the target the chain was started with.
#include "boot/RunEnv.h"
#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/skeletal/SkelState.h"
#include "script/LuaCall.h"

using namespace engine;

namespace {

AnimSeqKey AnimSeqKeyOf(Transform* t) { return static_cast<Object*>(t)->Life(); }

// Appends to the node's record (a new one when there is none or it was emptied); true when the
// sequence is idle and should be advanced now.
template <class Table, class MakeRecord, class Act>
bool AnimSeqAppend(Table& table, Transform* trans, const std::string& name, float delay, int loop, const Act& act,
                   MakeRecord make) {
    auto& rec = table[AnimSeqKeyOf(trans)];
    if (rec.List.empty()) rec = make();
    using Data = typename decltype(rec.List)::value_type;
    if (loop <= 0) {
        rec.List.push_back(Data{name, delay, true, act, false});
    } else {
        for (int i = 0; i < loop; ++i) rec.List.push_back(Data{name, i == 0 ? delay : 0.f, false, i == loop - 1 ? act : Act(), false});
    }
    return !rec.List.front().running;
}

// The first entry to schedule, or nullptr when the sequence ended (its record is then removed).
template <class Table>
auto* AnimSeqNext(Table& table, Transform* trans) {
    using Data = typename decltype(table.begin()->second.List)::value_type;
    if (!trans) {
        // Clean-up: records that are empty or whose node is gone.
        std::erase_if(table, [](auto& kv) { return kv.second.List.empty() || !kv.second.Trans; });
        return static_cast<Data*>(nullptr);
    }
    auto it = table.find(AnimSeqKeyOf(trans));
    if (it == table.end()) return static_cast<Data*>(nullptr);
    auto& list = it->second.List;
    if (!list.empty() && list.front().running) list.erase(list.begin());  // it has just finished
    if (list.empty()) {
        table.erase(it);
        return static_cast<Data*>(nullptr);
    }
    Data* d = &list.front();
    if (d->running) return static_cast<Data*>(nullptr);
    d->running = true;
    return d;
}

// Plays one scheduled entry; `done` goes on with the sequence. A node that cannot play the
// animation at all (no such skeletal animation and no frame animation) would never call back,
// so the sequence says so and moves on.
void AnimSeqPlay(Transform* t, const std::string& name, bool loop, ActionEx done) {
    skeletal::SkelState* state = LuaCall::GetAnimState(t);
    bool skeletal = state && state->Data() && state->Data()->FindAnimation(name);
    if (!skeletal && !t->GetNode()->GetComponent<Animation>()) {
        Log::Warning("LuaCall.PlayAnimOne: '" + t->GetNode()->GetName() + "' has no animation '" + name +
                     "'; going on with the next entry");
        done(Value());
        return;
    }
    LuaCall::PlayAnim(t, name, loop, std::move(done), 0);
}

}  // namespace

void LuaCall::PlayAnimAppendXX(Transform* trans, const std::string& name, float delay, int loop, ActionEx act) {
    if (!trans) return;
    bool idle = AnimSeqAppend(AnimSeqMgr, trans, name, delay, loop, act,
                              [&] { return AnimSeqArg{Ref<Transform>(trans), {}}; });
    if (idle) PlayAnimOne(trans);
}

void LuaCall::PlayAnimOne(Transform* trans) {
    AnimData* d = AnimSeqNext(AnimSeqMgr, trans);
    if (!d) return;
    Ref<Transform> node(trans);
    RunEnv::DelayCall(d->delay, [node, name = d->name, loop = d->loop, act = d->act] {
        Transform* t = node.Get();
        if (!t) return;
        ActionEx done = [node, act](Value) {
            if (act) act(Value(static_cast<Object*>(node.Get())));
            PlayAnimOne(node.Get());
        };
        AnimSeqPlay(t, name, loop, std::move(done));
    });
}

void LuaCall::ClearAnimSeqXX(Transform* trans) {
    if (!trans) return;
    AnimSeqKey key = AnimSeqKeyOf(trans);
    if (auto it = AnimSeqMgr.find(key); it != AnimSeqMgr.end()) it->second.List.clear();
    if (auto it = LuaAnimSeqMgr.find(key); it != LuaAnimSeqMgr.end()) it->second.List.clear();
}

void LuaCall::PlayLuaAnimAppend(Transform* trans, const std::string& name, float delay, int loop, ActionExWithTar act,
                                Value target) {
    if (!trans) return;
    bool idle = AnimSeqAppend(LuaAnimSeqMgr, trans, name, delay, loop, act,
                              [&] { return LuaAnimSeqArg{Ref<Transform>(trans), target, {}}; });
    if (idle) PlayLuaAnimOne(trans, target);
}

void LuaCall::PlayLuaAnimOne(Transform* trans, Value target) {
    LuaAnimData* d = AnimSeqNext(LuaAnimSeqMgr, trans);
    if (!d) return;
    Ref<Transform> node(trans);
    RunEnv::DelayCall(d->delay, [node, target, name = d->name, loop = d->loop, act = d->act] {
        Transform* t = node.Get();
        if (!t) return;
        ActionEx done = [node, act, target](Value) {
            if (act) act(target, Value(static_cast<Object*>(node.Get())));
            PlayLuaAnimOne(node.Get(), target);
        };
        AnimSeqPlay(t, name, loop, std::move(done));
    });
}

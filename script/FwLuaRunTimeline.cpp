// FwLuaRun: playing and pausing timeline players with completion and stop callbacks. The
// callbacks belong to this component: destroying it removes its listeners from the players.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/lua/LuaError.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/timeline/SkeletalControlTarget.h"
#include "engine/timeline/TimelinePlayer.h"
#include "script/FwLuaRun.h"
#include "script/LuaCallNode.h"
#include "script/ScriptChunks.h"

using engine::TimelinePlayer;
using engine::Transform;
using engine::Value;

namespace {

TimelinePlayer* FwTimelinePlayerOf(Transform* tran) {
    return tran ? tran->GetNode()->GetComponent<TimelinePlayer>() : nullptr;
}

// An entry may be the animation itself, a node, or another component, whose node is then searched.
// On a node only the first matching component is set, because the search stops there. An entry
// that holds no object fails every cast and is skipped.
void FwTimelineSkeletonSpeed(const std::vector<Value>& anims, float scale) {
    for (const Value& v : anims) {
        engine::Object* o = v.AsObject();
        auto* target = dynamic_cast<engine::SkeletalControlTarget*>(o);
        if (!target) {
            engine::Node* n = dynamic_cast<engine::Node*>(o);
            if (auto* c = dynamic_cast<engine::Component*>(o)) n = c->GetNode();
            if (n)
                for (auto& comp : n->Components())
                    if ((target = dynamic_cast<engine::SkeletalControlTarget*>(comp.get()))) break;
        }
        if (target) target->SetSkeletalTimeScale(scale);
    }
}

// A Lua list (or a list value) as values; anything else is an empty list.
std::vector<Value> FwTimelineList(const Value& v) {
    if (const engine::ValueList* l = v.AsList()) return *l;
    std::vector<Value> out;
    if (auto t = v.AsTable()) {
        // Lua lists count from 1; entries past 4096 are left out.
        const int64_t n = std::min<int64_t>(t->Length(), 4096);
        for (int64_t i = 1; i <= n; ++i) out.push_back(t->GetIndex(i));
    }
    return out;
}

}  // namespace

void FwLuaRun::ListenForStop(TimelinePlayer* player, Transform* tran, ActionEx permanent) {
    engine::Ref<FwLuaRun> self(this);
    engine::Ref<Transform> where(tran);
    // The listener may outlive this component or the node, so it holds Refs and looks them up at
    // each stop instead of keeping raw pointers. A Lua error is reported against this component
    // here and does not travel on into the player that is announcing the stop.
    int id = player->AddStoppedListener([self, where, permanent](TimelinePlayer* p) {
        FwLuaRun* run = self.Get();
        if (!run) return;
        try {
            if (permanent) permanent(Value(p));
            else run->PlayTimeLineCallBack(p, where.Get());
        } catch (const engine::LuaError& e) {
            ScriptChunks::Report(e, *run, "timeline stop");
        }
    });
    // The id is what DropTimelineCallbacks needs to take the listener off again. An empty
    // `permanent` marks the completion listener, which PlayTimeLine looks for before adding
    // another.
    timelineListeners_.push_back({engine::Ref<TimelinePlayer>(player), id, !permanent});
}

void FwLuaRun::PlayTimeLine(Transform* tran, ActionEx cb) {
    TimelinePlayer* player = FwTimelinePlayerOf(tran);
    if (!player) return;
    player->Play();
    if (!DicCB) DicCB = std::make_unique<std::vector<std::pair<engine::Ref<TimelinePlayer>, ActionEx>>>();
    auto it = std::find_if(DicCB->begin(), DicCB->end(), [&](const auto& p) { return p.first.Get() == player; });
    if (!cb) {
        if (it != DicCB->end()) DicCB->erase(it);
        return;
    }
    // A pending entry was added together with a check for the listener, so swapping the callback
    // is enough.
    if (it != DicCB->end()) {
        it->second = std::move(cb);
        return;
    }
    // The entry goes away when its callback runs, but the listener stays on the player. A second
    // play after a stop therefore adds only an entry; without the check below, timelineListeners_
    // would grow with each such play.
    DicCB->emplace_back(engine::Ref<TimelinePlayer>(player), std::move(cb));
    // One completion listener per player serves every later call.
    bool listening = std::any_of(timelineListeners_.begin(), timelineListeners_.end(),
                                 [&](const TimelineListener& l) { return l.player.Get() == player && l.completion; });
    if (!listening) ListenForStop(player, tran, nullptr);
}

void FwLuaRun::PlayTimeLine(Transform* tran) {
    if (TimelinePlayer* player = FwTimelinePlayerOf(tran)) player->Play();
}

void FwLuaRun::PlayTimeLine(Transform* tran, const std::vector<Value>& anims) {
    TimelinePlayer* player = FwTimelinePlayerOf(tran);
    if (!player) return;
    player->Play();
    FwTimelineSkeletonSpeed(anims, 1);
}

void FwLuaRun::PauseTimeLine(Transform* tran) {
    if (TimelinePlayer* player = FwTimelinePlayerOf(tran)) player->Pause();
}

void FwLuaRun::PauseTimeLine(Transform* tran, const std::vector<Value>& anims) {
    TimelinePlayer* player = FwTimelinePlayerOf(tran);
    if (!player) return;
    player->Pause();
    FwTimelineSkeletonSpeed(anims, 0);
}

void FwLuaRun::RegStopCallBack(Transform* tran, ActionEx cb) {
    TimelinePlayer* player = FwTimelinePlayerOf(tran);
    if (!player || !cb) return;
    // Calls add up: registering the same callback twice on one player runs it twice at each stop.
    ListenForStop(player, tran, std::move(cb));
}

void FwLuaRun::PlayTimeLineCallBack(TimelinePlayer* dct, Transform* tran) {
    if (!DicCB || !dct) return;
    auto it = std::find_if(DicCB->begin(), DicCB->end(), [&](const auto& p) { return p.first.Get() == dct; });
    if (it == DicCB->end()) return;
    // The callback is moved out and its entry erased before the call, because it may itself call
    // PlayTimeLine on this player. That new entry must survive until the next stop, and adding it
    // can move the vector's storage, which would leave `it` dangling.
    ActionEx cb = std::move(it->second);
    DicCB->erase(it);
    cb(Value(tran));
}

void FwLuaRun::DropTimelineCallbacks() {
    // A player that is already gone reads as null and needs no removal. Callbacks still pending
    // are dropped below without being called.
    for (auto& l : timelineListeners_)
        if (TimelinePlayer* p = l.player.Get()) p->RemoveStoppedListener(l.id);
    timelineListeners_.clear();
    DicCB.reset();
}

void ReflectTimeline(engine::TypeBuilder<FwLuaRun>& t) {
    auto node = [](const Value& v, const char* op) { return LuaCallNode::Of(v, op, 1); };
    // The second argument picks the form: a function (completion callback), a list of
    // skeletal animations, or nothing.
    t.Method("PlayTimeLine",
             [node](FwLuaRun* self, Value tran, Value second) {
                 Transform* t = node(tran, "PlayTimeLine");
                 // A second argument that is neither a function nor a list ends in the plain form,
                 // which leaves a pending callback in place. Only the ActionEx form with an empty
                 // callback clears it.
                 if (auto fn = second.AsFunction()) self->PlayTimeLine(t, ActionEx::FromScript(fn));
                 else if (second.AsList() || second.AsTable()) self->PlayTimeLine(t, FwTimelineList(second));
                 else self->PlayTimeLine(t);
             },
             engine::Optional{1})
        .Method("PauseTimeLine",
                [node](FwLuaRun* self, Value tran, Value anims) {
                    Transform* t = node(tran, "PauseTimeLine");
                    if (anims.AsList() || anims.AsTable()) self->PauseTimeLine(t, FwTimelineList(anims));
                    else self->PauseTimeLine(t);
                },
                engine::Optional{1})
        .Method("RegStopCallBack",
                [node](FwLuaRun* self, Value tran, ActionEx cb) {
                    self->RegStopCallBack(node(tran, "RegStopCallBack"), std::move(cb));
                })
        .Method("PlayTimeLineCallBack", [node](FwLuaRun* self, TimelinePlayer* dct, Value tran) {
            self->PlayTimeLineCallBack(dct, node(tran, "PlayTimeLineCallBack"));
        });
}

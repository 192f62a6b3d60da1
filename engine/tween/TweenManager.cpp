/*
 * Runs all tweens from one pool of records. Each update walks the active list: a plain running
 * tween has its value written on the spot, and the rest go through Step, which checks state,
 * starts the tween and lets Advance cross loop ends, write values and call back. Callbacks may
 * make tweens and so move the storage, which is why code after a call looks records up again by
 * index and compares generation and epoch. Ending a tween only flags it; its slot is recycled
 * after the outermost update, so indices held further up the stack keep their meaning.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenApply.h"
#include "engine/tween/TweenCallGuard.h"

namespace engine {
namespace {

using namespace tween_flags;
using tween_detail::CallStored;
using tween_detail::kTimeEps;

// NaN, infinity and negative times all become 0, so a bad frame step or duration cannot spoil an
// elapsed time for good.
float SafeSeconds(float s) { return std::isfinite(s) && s > 0.f ? s : 0.f; }

}  // namespace

TweenManager& TweenManager::Get() {
    // Never destroyed: callbacks may hold script functions whose runtime is gone at exit.
    static TweenManager* manager = new TweenManager();
    return *manager;
}

TweenManager::TweenManager() = default;

TweenManager::~TweenManager() {
    if (joined_) World::Get().RemoveSystem(this);
}

// Joins the current world. Its quit (or its destruction, if its quit ran before this join) drops
// every tween, so nothing carries over into the next world.
void TweenManager::Join() {
    if (joined_) return;
    // The quit handler shares ownership of the lease, so the destructor runs when the last copy of
    // the handler goes. That resets joined_ and lets the next Create join the world that is
    // current then.
    struct Lease {
        TweenManager* manager;
        ~Lease() {
            manager->joined_ = false;
            manager->Clear();
        }
    };
    World& w = World::Get();
    w.AddSystem(this, AnimationSlot::Tweens);
    auto lease = std::make_shared<Lease>(Lease{this});
    w.OnQuit([lease] { lease->manager->OnWorldQuit(); });
    // Must come last: the temporary Lease passed to make_shared dies at the end of its own
    // statement, and its destructor resets joined_ and clears the manager.
    joined_ = true;
}

void TweenManager::Install(World& world) {
    TweenManager& m = Get();
    if (&world != &World::Get()) return;  // tweens run in the current world
    m.Join();
}

// Leaves joined_ set; the lease resets it once the handler itself is dropped.
void TweenManager::OnWorldQuit() {
    World::Get().RemoveSystem(this);
    Clear();
}

void TweenManager::Clear() {
    // Dropped without callbacks, and only after the manager is empty: a callback being destroyed
    // (a script function) must find a consistent manager if it reaches back in.
    auto extras = std::move(extras_);
    auto records = std::move(records_);
    records_.clear();
    infos_.clear();
    extras_.clear();
    freeRecords_.clear();
    freeExtras_.clear();
    active_.clear();
    removable_ = 0;
}

void TweenManager::Reserve(size_t tweens) {
    records_.reserve(tweens);
    infos_.reserve(tweens);
    active_.reserve(tweens);
    // All records can be free at the same time, so the free list needs the same room.
    freeRecords_.reserve(tweens);
}

// A duration of 0.5 stores an inverse of 2, so elapsed 0.25 gives t = 0.5. Without length the
// inverse is 0, which keeps t at 0 instead of dividing by zero.
void TweenManager::SetDuration(TweenRecord& r, float seconds) {
    r.duration = SafeSeconds(seconds);
    r.invDuration = r.duration > 0.f ? 1.f / r.duration : 0.f;
}

// A loop count of 0 or less counts as one play. Delay 0.5, duration 2 and 3 loops give 6.5.
float TweenManager::TotalLength(uint32_t index) const {
    const TweenInfo& info = infos_[index];
    return info.delay + records_[index].duration * static_cast<float>(info.loops > 0 ? info.loops : 1);
}

uint32_t TweenManager::Create(TweenKind kind, Object* target, float duration) {
    // Before an index is picked, because joining clears the storage.
    Join();
    uint32_t index;
    if (!freeRecords_.empty()) {
        index = freeRecords_.back();
        freeRecords_.pop_back();
        // The generation survives the reset. FreeTree has already raised it, so handles to the
        // slot's former tween no longer match.
        uint32_t generation = infos_[index].generation;
        records_[index] = TweenRecord{};
        infos_[index] = TweenInfo{};
        infos_[index].generation = generation;
    } else {
        index = static_cast<uint32_t>(records_.size());
        records_.emplace_back();
        infos_.emplace_back();
    }
    TweenRecord& r = records_[index];
    r.kind = kind;
    r.flags = kFresh;
    r.target = Ref<Object>(target);
    SetDuration(r, duration);
    infos_[index].bornFrame = static_cast<uint32_t>(Time::frameCount());
    // The eased progress of a sequence is scaled to a position on its timeline, so it starts out
    // linear. Its extra is made at once because it holds the child items that MarkDead and
    // FreeTree walk.
    if (kind == TweenKind::Sequence) {
        r.ease = Ease::Linear;
        r.flags |= kCallsBack;
        Extra(index);
    }
    active_.push_back(index);
    return index;
}

// A tween marked dead is already out of reach for handles, although its slot is freed later.
uint32_t TweenManager::IndexOf(const Tween& t) const {
    uint32_t i = t.Index();
    if (i >= records_.size() || infos_[i].generation != t.Generation() || (records_[i].flags & kDead)) return kNoIndex;
    return i;
}

// Extras are held by pointer, so a TweenExtra stays at its address when extras_ grows. Recycled
// ones were emptied by FreeTree.
TweenExtra& TweenManager::Extra(uint32_t index) {
    uint32_t& x = infos_[index].extra;
    if (x == kNoIndex) {
        if (!freeExtras_.empty()) {
            x = freeExtras_.back();
            freeExtras_.pop_back();
        } else {
            x = static_cast<uint32_t>(extras_.size());
            extras_.push_back(std::make_unique<TweenExtra>());
        }
    }
    return *extras_[x];
}

void TweenManager::RunPhase(FramePhase phase) {
    if (phase != FramePhase::Animation) return;
    Update(Time::deltaTime(), Time::unscaledDeltaTime(), static_cast<uint32_t>(Time::frameCount()));
}

void TweenManager::Update(float dt, float unscaledDt, uint32_t frame) {
    frame_ = frame;
    dt = SafeSeconds(dt);
    unscaledDt = SafeSeconds(unscaledDt);
    // A count, not a flag: if a callback runs another update, only the outermost one may compact
    // the list that both are walking.
    ++updating_;
    // Tweens made by callbacks are appended past n and wait for the next update.
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        uint32_t index = active_[i];
        TweenRecord& r = records_[index];
        // The straight path: a started tween inside its play, with nothing to call back.
        if ((r.flags & (kSlow | kStarted)) == kStarted) {
            // Kept in a local until the tween is known to stay inside its play. Step adds the time
            // itself, so storing it earlier would count the frame twice.
            float elapsed = r.elapsed + dt;
            const ObjectLife* life = r.target.LifeRaw();
            if (elapsed < r.duration - kTimeEps && (!life || life->object)) {
                r.elapsed = elapsed;
                float t = elapsed * r.invDuration;
                // Mirrored before easing, as in ApplyAt, so a backwards play retraces the same
                // curve: t = 0.25 is eased as 0.75.
                if (r.flags & kBackwards) t = 1.f - t;
                float e = EvaluateEase(r.ease, t);
                if (r.kind == TweenKind::FloatField)
                    *r.p.f.field = r.p.f.from + (r.p.f.to - r.p.f.from) * e;
                else
                    TweenApply::Apply(r, ExtraIfAny(index), e);
                continue;
            }
        }
        Step(index, dt, unscaledDt);
    }
    --updating_;
    if (updating_ == 0) Compact();
}

void TweenManager::Step(uint32_t index, float dt, float unscaledDt) {
    TweenRecord* r = &records_[index];
    if (r->flags & (kDead | kPaused | kNested | kCompleted)) return;
    if (r->flags & kFresh) {
        if (infos_[index].bornFrame == frame_) return;  // made during this frame: starts with the next
        r->flags &= ~kFresh;
    }
    // Checked before any start value is read or any value written, since TweenApply expects a
    // living target.
    if (TargetGone(*r)) {
        MarkDead(index);
        return;
    }
    r->elapsed += (r->flags & kUnscaled) ? unscaledDt : dt;
    if (!(r->flags & kStarted)) {
        // A delay is negative elapsed time, and what overshoots it counts as play: -0.01 plus a
        // step of 0.016 starts the tween at 0.006.
        if (r->elapsed < -kTimeEps) return;  // still in its delay
        if (r->elapsed < 0.f) r->elapsed = 0.f;
        Begin(index);
    }
    Advance(index);
}

// Restart leaves kStarted set, so a replayed tween keeps the start values read here.
void TweenManager::Begin(uint32_t index) {
    TweenRecord& r = records_[index];
    r.flags |= kStarted;
    TweenApply::Start(*this, r, ExtraIfAny(index));
}

// Crosses the ends of the plays that the elapsed time has passed, then shows the current value.
void TweenManager::Advance(uint32_t index) {
    TweenRecord* r = &records_[index];
    // Each round crosses one end and carries the rest over. With endless loops, duration 0.5 and
    // elapsed 1.2, two ends are crossed, 0.2 remains and the value is shown at t = 0.4.
    while (r->elapsed >= r->duration - kTimeEps) {
        int32_t loops = infos_[index].loops;
        // The loop index counts from 0, so with 3 loops the play with index 2 finishes the tween.
        // A count of 0 or less never finishes here.
        if (loops > 0 && r->loop + 1 >= loops) {
            Finish(index);
            return;
        }
        // Restart raises the epoch. If a callback restarted the tween, its elapsed time and loop
        // are already reset and must not be changed below.
        uint8_t epoch = r->epoch;
        ApplyAt(index, 1.f);
        r = &records_[index];
        if ((r->flags & kDead) || r->epoch != epoch) return;
        r->elapsed = r->duration > kTimeEps ? r->elapsed - r->duration : 0.f;
        r->SetLoop(r->loop + 1);
        // The new play must not continue from the old timeline position; -1 lies before its start.
        if (r->kind == TweenKind::Sequence) r->p.seq.prev = -1.f;
        if (!Call(index, Callback::StepComplete)) return;
        r = &records_[index];
        if (r->flags & (kDead | kCompleted | kPaused)) return;
        // With no length the loop condition stays true, so an endless tween would never leave this
        // loop.
        if (r->duration <= kTimeEps) return;  // a play without length: one per update
    }
    ApplyAt(index, r->elapsed * r->invDuration);
}

// Takes linear progress within a play. When the play runs backwards, t = 1 becomes 0, so its end
// writes the start value.
void TweenManager::ApplyAt(uint32_t index, float t) {
    TweenRecord& r = records_[index];
    bool backwards = (r.flags & kBackwards) != 0;
    if (backwards) t = 1.f - t;
    float e = EvaluateEase(r.ease, t);
    if (r.kind == TweenKind::Sequence)
        TweenSequencer::Render(*this, index, e * r.duration, !backwards);
    else
        TweenApply::Apply(r, ExtraIfAny(index), e);
    // Looked up again instead of using r, which dangles if rendering led to new tweens and
    // records_ grew.
    if (records_[index].flags & kCallsBack) AfterApply(index);
}

// Value, way point and update callbacks, after the value was written.
void TweenManager::AfterApply(uint32_t index) {
    if (!ExtraIfAny(index)) return;
    uint32_t generation = infos_[index].generation;
    // Any of the callbacks below may end the tween, so each use asks again whether the slot still
    // belongs to it.
    auto extra = [&]() -> TweenExtra* { return Same(index, generation) ? ExtraIfAny(index) : nullptr; };
    TweenKind kind = records_[index].kind;
    if (kind == TweenKind::FloatValue || kind == TweenKind::FloatCustom) {
        float v = records_[index].p.f.current;
        CallStored<Delegate<float>>(
            [&]() -> Delegate<float>* {
                TweenExtra* x = extra();
                return x ? &x->onValue : nullptr;
            },
            "value callback", v);
    }
    if (kind == TweenKind::Path) {
        // One update can pass several way points: with 1 reported and 3 reached, the callback runs
        // for 2 and then 3. The count is raised before the call, so a throwing callback does not
        // get the same point twice.
        while (extra() && records_[index].p.path.reported < records_[index].p.path.reached) {
            int reached = ++records_[index].p.path.reported;
            CallStored<Delegate<int>>(
                [&]() -> Delegate<int>* {
                    TweenExtra* x = extra();
                    return x ? &x->onWaypoint : nullptr;
                },
                "way point callback", reached);
        }
    }
    if (Same(index, generation)) Call(index, Callback::Update);
}

bool TweenManager::Call(uint32_t index, Callback which) {
    if (!ExtraIfAny(index)) return true;
    uint32_t generation = infos_[index].generation;
    uint8_t epoch = records_[index].epoch;
    // CallStored runs this before and after the callback, so the delegate goes back only into a
    // record that is still the same tween.
    auto slot = [&]() -> Delegate<>* {
        TweenExtra* x = Same(index, generation) ? ExtraIfAny(index) : nullptr;
        if (!x) return nullptr;
        switch (which) {
            case Callback::Complete: return &x->onComplete;
            case Callback::StepComplete: return &x->onStepComplete;
            default: return &x->onUpdate;
        }
    };
    const char* what = which == Callback::Complete       ? "completion callback"
                       : which == Callback::StepComplete ? "step callback"
                                                         : "update callback";
    CallStored<Delegate<>>(slot, what);
    // A tween killed but not yet freed still gives true, so callers that care must check kDead
    // themselves.
    return Same(index, generation) && records_[index].epoch == epoch;
}

void TweenManager::Finish(uint32_t index) {
    // Completion can arrive during the delay, and the end value cannot be written before the start
    // values are read.
    if (!(records_[index].flags & kStarted)) Begin(index);
    TweenRecord* r = &records_[index];
    // Set before any callback runs, so a callback that completes its own tween returns early
    // instead of finishing it again.
    r->flags |= kCompleted;
    r->flags &= ~kFresh;
    // Jumps to the last play, index 2 of 3 loops, so the end value is that of the final play. An
    // endless tween ends in its current one.
    if (infos_[index].loops > 0) r->SetLoop(infos_[index].loops - 1);
    r->elapsed = r->duration;
    uint8_t epoch = r->epoch;
    ApplyAt(index, 1.f);
    r = &records_[index];
    if ((r->flags & kDead) || r->epoch != epoch) return;
    // Dead before the callbacks run, so they see the handle as ended unless the tween is kept. The
    // slot itself stays, so the delegates can still be found.
    if (!(r->flags & kKeep)) MarkDead(index);
    // A step callback that restarts a kept tween also cancels this completion.
    if (!Call(index, Callback::StepComplete)) return;
    Call(index, Callback::Complete);
}

void TweenManager::MarkDead(uint32_t index) {
    TweenRecord& r = records_[index];
    // Keeps a second kill from counting the entry in removable_ twice.
    if (r.flags & kDead) return;
    r.flags |= kDead;
    if (!(r.flags & kNested)) ++removable_;
    if (r.kind == TweenKind::Sequence)
        if (TweenExtra* x = ExtraIfAny(index))
            for (size_t k = 0; k < x->items.size(); ++k)
                if (uint32_t c = x->items[k].child; c != kNoIndex) MarkDead(c);
}

// --- Control ---

void TweenManager::Pause(uint32_t index) {
    TweenRecord& r = records_[index];
    // A nested tween follows its sequence, so this and the other control calls leave it alone.
    if (!(r.flags & (kDead | kNested))) r.flags |= kPaused;
}

void TweenManager::Play(uint32_t index) {
    TweenRecord& r = records_[index];
    if (!(r.flags & (kDead | kNested))) r.flags &= ~kPaused;
}

void TweenManager::Kill(uint32_t index, bool complete) {
    TweenRecord& r = records_[index];
    if (r.flags & (kDead | kNested)) return;
    if (complete && !(r.flags & kCompleted) && !TargetGone(r)) {
        uint32_t generation = infos_[index].generation;
        // Counts down on every way out of the block. It is a count because a completion callback
        // may itself kill and complete other tweens.
        struct Killing {
            int& count;
            ~Killing() { --count; }
        } killing{++killing_};
        Finish(index);
        // If the slot was freed during the callbacks, the index may already belong to another
        // tween.
        if (!Same(index, generation)) return;
    }
    // Still needed after Finish, which leaves kept tweens alive and stops early when a callback
    // restarts the tween.
    MarkDead(index);
}

void TweenManager::Complete(uint32_t index) {
    TweenRecord& r = records_[index];
    if (r.flags & (kDead | kNested | kCompleted)) return;
    // Without a target there is no end value to write, so the tween is dropped without calling
    // back.
    if (TargetGone(r)) {
        MarkDead(index);
        return;
    }
    Finish(index);
}

void TweenManager::Restart(uint32_t index) {
    TweenRecord& r = records_[index];
    if (r.flags & (kDead | kNested)) return;
    r.flags &= ~(kCompleted | kPaused);
    // Tells an Advance, Finish or Call further up the stack that its view of this tween is out of
    // date.
    ++r.epoch;
    r.SetLoop(0);
    r.elapsed = -infos_[index].delay;
    // Before the first start there is no value to rewind.
    if (!(r.flags & kStarted) || TargetGone(r)) return;
    if (r.kind == TweenKind::Sequence) {
        TweenSequencer::Render(*this, index, 0.f, false);  // rewinds what already ran
        records_[index].p.seq.prev = -1.f;
    } else {
        TweenApply::Apply(r, ExtraIfAny(index), EvaluateEase(r.ease, 0.f));
        // Way points are reported anew in the next play, beginning with 1.
        if (r.kind == TweenKind::Path) r.p.path.reached = r.p.path.reported = 0;
    }
}

int TweenManager::Kill(Object* target, bool complete) {
    // Tweens without a target, or with a destroyed one, also give null and would otherwise match.
    if (!target) return 0;
    int count = 0;
    const size_t n = active_.size();  // tweens that the callbacks make stay
    for (size_t i = 0; i < n; ++i) {
        uint32_t index = active_[i];
        TweenRecord& r = records_[index];
        // Checked on each turn, because the completion callbacks of one tween may end later ones
        // in the list.
        if ((r.flags & (kDead | kNested)) || r.target.Get() != target) continue;
        Kill(index, complete);
        ++count;
    }
    return count;
}

int TweenManager::KillNode(Node* node, bool complete) {
    if (!node) return 0;
    int count = 0;
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        uint32_t index = active_[i];
        TweenRecord& r = records_[index];
        if (r.flags & (kDead | kNested)) continue;
        Object* target = r.target.Get();
        if (!target) continue;
        bool onNode = target == node;
        // Components count through the node they sit on; tweens on child nodes are left alone.
        if (!onNode)
            if (auto* c = dynamic_cast<Component*>(target)) onNode = c->GetNode() == node;
        if (!onNode) continue;
        Kill(index, complete);
        ++count;
    }
    return count;
}

void TweenManager::KillAll(bool complete) {
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) Kill(active_[i], complete);
}

// Paused and delayed tweens count, but one that has completed and is kept does not, unlike in
// ActiveCount.
bool TweenManager::IsTweening(const Object* target) const {
    if (!target) return false;
    for (uint32_t index : active_) {
        const TweenRecord& r = records_[index];
        if (!(r.flags & (kDead | kNested | kCompleted)) && r.target.Get() == target) return true;
    }
    return false;
}

int TweenManager::ActiveCount() const {
    int count = 0;
    for (uint32_t index : active_)
        if (!(records_[index].flags & (kDead | kNested))) ++count;
    return count;
}

// --- Storage ---

void TweenManager::Compact() {
    if (removable_ == 0) return;
    // Survivors slide down in place and keep their order: 4, 7, 9 with 7 dead becomes 4, 9.
    size_t w = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
        uint32_t index = active_[i];
        uint32_t f = records_[index].flags;
        if (f & (kFree | kNested)) continue;  // freed with its sequence, or owned by one
        if (f & kDead) {
            FreeTree(index);
            continue;
        }
        active_[w++] = index;
    }
    active_.resize(w);
    removable_ = 0;
}

void TweenManager::FreeTree(uint32_t index) {
    // A child can be reached both through its sequence and through its own entry. Freeing it twice
    // would hand one slot to two tweens.
    if (records_[index].flags & kFree) return;
    TweenInfo& info = infos_[index];
    if (info.extra != kNoIndex) {
        uint32_t x = info.extra;
        for (const SequenceItem& item : extras_[x]->items)
            if (item.child != kNoIndex) FreeTree(item.child);
        // Only after the children are freed, since this empties the item list that leads to them.
        extras_[x]->Clear();
        freeExtras_.push_back(x);
        infos_[index].extra = kNoIndex;
    }
    TweenRecord& r = records_[index];
    r.target.Reset();
    r.flags = kDead | kFree;
    r.kind = TweenKind::Delay;
    // From here on, old handles no longer match the slot. A generation that wraps around skips 0.
    if (++infos_[index].generation == 0) infos_[index].generation = 1;
    freeRecords_.push_back(index);
}

// Resets an extra for its next tween and releases what its callbacks hold. Clearing the vectors
// keeps their capacity, so reuse need not allocate.
void TweenExtra::Clear() {
    onComplete = {};
    onStepComplete = {};
    onUpdate = {};
    onValue = {};
    onWaypoint = {};
    getFloat = nullptr;
    setFloat = nullptr;
    path.Reset();
    shake.Reset();
    items.clear();
    callbacks.clear();
    lastItemStart = 0;
}

}  // namespace engine

#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenApply.h"

namespace engine {
namespace {

using namespace tween_flags;

// Time comparisons allow for the rounding of summed frame steps, so a 0.5 s tween on a
// 1/60 s clock ends on frame 30, not 31.
constexpr float kTimeEps = 1e-5f;

float SafeSeconds(float s) { return std::isfinite(s) && s > 0.f ? s : 0.f; }

template <class F>
void Guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string("tween ") + what + ": " + e.what());
    } catch (...) {
        Log::Error(std::string("tween ") + what + ": unknown error");
    }
}

// Calls a stored delegate without holding a reference into storage that the call may move:
// the delegate is moved out, called, and put back unless the call replaced it.
template <class D, class Get, class... A>
void CallStored(Get slot, const char* what, A... args) {
    D* place = slot();
    if (!place || !*place) return;
    D cb = std::move(*place);
    *place = D{};
    Guarded(what, [&] { cb(args...); });
    if (D* again = slot(); again && !*again) *again = std::move(cb);
}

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

// Joins the current world. Its quit (or its destruction, if quit ran before this join) drops
// every tween, so nothing carries over into the next world.
void TweenManager::Join() {
    if (joined_) return;
    struct Lease {
        TweenManager* manager;
        ~Lease() {
            manager->joined_ = false;
            manager->Clear();
        }
    };
    World& w = World::Get();
    w.AddSystem(FramePhase::Animation, this);
    auto lease = std::make_shared<Lease>(Lease{this});
    w.OnQuit([lease] { lease->manager->OnWorldQuit(); });
    joined_ = true;
}

void TweenManager::OnWorldQuit() {
    World::Get().RemoveSystem(this);
    Clear();
}

void TweenManager::Clear() {
    // Drop everything without callbacks; callbacks being destroyed may not reach back in.
    std::vector<std::unique_ptr<TweenExtra>> extras = std::move(extras_);
    std::vector<TweenRecord> records = std::move(records_);
    records_.clear();
    extras_.clear();
    freeRecords_.clear();
    freeExtras_.clear();
    active_.clear();
    removable_ = 0;
}

void TweenManager::Reserve(size_t tweens) {
    records_.reserve(tweens);
    active_.reserve(tweens);
    freeRecords_.reserve(tweens);
}

void TweenManager::SetDuration(TweenRecord& r, float seconds) {
    r.duration = SafeSeconds(seconds);
    r.invDuration = r.duration > 0.f ? 1.f / r.duration : 0.f;
}

float TweenManager::TotalLength(const TweenRecord& r) {
    return r.delay + r.duration * static_cast<float>(r.loops > 0 ? r.loops : 1);
}

uint32_t TweenManager::Create(TweenKind kind, Object* target, float duration) {
    Join();
    uint32_t index;
    if (!freeRecords_.empty()) {
        index = freeRecords_.back();
        freeRecords_.pop_back();
        uint32_t generation = records_[index].generation;
        records_[index] = TweenRecord{};
        records_[index].generation = generation;
    } else {
        index = static_cast<uint32_t>(records_.size());
        records_.emplace_back();
    }
    TweenRecord& r = records_[index];
    r.kind = kind;
    r.flags = kFresh;
    r.bornFrame = static_cast<uint32_t>(Time::frameCount());
    r.target = Ref<Object>(target);
    SetDuration(r, duration);
    if (kind == TweenKind::Sequence) {
        r.ease = Ease::Linear;
        r.flags |= kCallsBack;
        Extra(index);
    }
    active_.push_back(index);
    return index;
}

TweenRecord* TweenManager::Find(const Tween& t) {
    if (t.Index() >= records_.size()) return nullptr;
    TweenRecord& r = records_[t.Index()];
    if (r.generation != t.Generation() || (r.flags & kDead)) return nullptr;
    return &r;
}

const TweenRecord* TweenManager::Find(const Tween& t) const {
    return const_cast<TweenManager*>(this)->Find(t);
}

TweenExtra& TweenManager::Extra(uint32_t index) {
    uint32_t& x = records_[index].extra;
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
    ++updating_;
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        uint32_t index = active_[i];
        TweenRecord& r = records_[index];
        // The straight path: a started tween inside its play, with nothing to call back.
        if ((r.flags & (kSlow | kStarted)) == kStarted) {
            float elapsed = r.elapsed + dt;
            if (elapsed < r.duration - kTimeEps && (r.target.Get() || !r.target.WasSet())) {
                r.elapsed = elapsed;
                float t = elapsed * r.invDuration;
                if (r.loopType == LoopType::Yoyo && (r.loop & 1)) t = 1.f - t;
                float e = EvaluateEase(r.ease, t);
                if (r.kind == TweenKind::FloatField)
                    *r.p.f.field = r.p.f.from + (r.p.f.to - r.p.f.from) * e;
                else
                    TweenApply::Apply(r, r.extra == kNoIndex ? nullptr : extras_[r.extra].get(), e);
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
        if (r->bornFrame == frame_) return;  // made during this frame: it starts with the next one
        r->flags &= ~kFresh;
    }
    if (TargetGone(*r)) {
        MarkDead(index);
        return;
    }
    r->elapsed += (r->flags & kUnscaled) ? unscaledDt : dt;
    if (!(r->flags & kStarted)) {
        if (r->elapsed < -kTimeEps) return;  // still in its delay
        if (r->elapsed < 0.f) r->elapsed = 0.f;
        Begin(index);
    }
    Advance(index);
}

void TweenManager::Begin(uint32_t index) {
    TweenRecord& r = records_[index];
    r.flags |= kStarted;
    TweenApply::Start(*this, r, ExtraIfAny(index));
}

// Crosses the ends of plays the elapsed time has passed, then shows the current value.
void TweenManager::Advance(uint32_t index) {
    TweenRecord* r = &records_[index];
    while (r->elapsed >= r->duration - kTimeEps) {
        bool last = r->loops > 0 && r->loop + 1 >= r->loops;
        if (last) {
            Finish(index);
            return;
        }
        uint8_t epoch = r->epoch;
        ApplyAt(index, 1.f);
        r = &records_[index];
        if ((r->flags & kDead) || r->epoch != epoch) return;
        r->elapsed = r->duration > kTimeEps ? r->elapsed - r->duration : 0.f;
        ++r->loop;
        if (r->kind == TweenKind::Sequence) r->p.seq.prev = -1.f;
        if (!Call(index, Callback::StepComplete)) return;
        r = &records_[index];
        if (r->flags & (kDead | kCompleted | kPaused)) return;
        if (r->duration <= kTimeEps) return;  // a play without length: one per update
    }
    ApplyAt(index, r->elapsed * r->invDuration);
}

void TweenManager::ApplyAt(uint32_t index, float t) {
    TweenRecord& r = records_[index];
    bool backwards = r.loopType == LoopType::Yoyo && (r.loop & 1);
    if (backwards) t = 1.f - t;
    float e = EvaluateEase(r.ease, t);
    if (r.kind == TweenKind::Sequence) {
        RenderSequence(index, e * r.duration, !backwards);
    } else {
        TweenApply::Apply(r, ExtraIfAny(index), e);
    }
    if (records_[index].flags & kCallsBack) AfterApply(index);
}

// Value, way point and update callbacks, after the value was written.
void TweenManager::AfterApply(uint32_t index) {
    TweenRecord* r = &records_[index];
    if (r->extra == kNoIndex) return;
    uint32_t generation = r->generation;
    auto alive = [&] {
        r = &records_[index];
        return r->generation == generation && !(r->flags & kFree);
    };
    if (r->kind == TweenKind::FloatValue || r->kind == TweenKind::FloatCustom) {
        float v = r->p.f.current;
        CallStored<Delegate<float>>(
            [&]() -> Delegate<float>* {
                TweenExtra* x = alive() ? ExtraIfAny(index) : nullptr;
                return x ? &x->onValue : nullptr;
            },
            "value callback", v);
        if (!alive()) return;
    }
    if (r->kind == TweenKind::Path) {
        while (alive() && r->p.path.reported < r->p.path.reached) {
            int reached = ++r->p.path.reported;
            CallStored<Delegate<int>>(
                [&]() -> Delegate<int>* {
                    TweenExtra* x = alive() ? ExtraIfAny(index) : nullptr;
                    return x ? &x->onWaypoint : nullptr;
                },
                "way point callback", reached);
        }
        if (!alive()) return;
    }
    Call(index, Callback::Update);
}

bool TweenManager::Call(uint32_t index, Callback which) {
    TweenRecord& r = records_[index];
    if (r.extra == kNoIndex) return true;
    uint32_t generation = r.generation;
    uint8_t epoch = r.epoch;
    auto slot = [&]() -> Delegate<>* {
        TweenRecord& now = records_[index];
        if (now.generation != generation || (now.flags & kFree) || now.extra == kNoIndex) return nullptr;
        TweenExtra& x = *extras_[now.extra];
        switch (which) {
            case Callback::Complete: return &x.onComplete;
            case Callback::StepComplete: return &x.onStepComplete;
            default: return &x.onUpdate;
        }
    };
    const char* what = which == Callback::Complete ? "completion callback"
                       : which == Callback::StepComplete ? "step callback" : "update callback";
    CallStored<Delegate<>>(slot, what);
    TweenRecord& now = records_[index];
    return now.generation == generation && now.epoch == epoch && !(now.flags & kFree);
}

void TweenManager::Finish(uint32_t index) {
    TweenRecord* r = &records_[index];
    if (!(r->flags & kStarted)) Begin(index);
    r = &records_[index];
    r->flags |= kCompleted;
    r->flags &= ~kFresh;
    if (r->loops > 0) r->loop = r->loops - 1;
    r->elapsed = r->duration;
    uint8_t epoch = r->epoch;
    ApplyAt(index, 1.f);
    r = &records_[index];
    if ((r->flags & kDead) || r->epoch != epoch) return;
    if (!(r->flags & kKeep)) MarkDead(index);
    if (!Call(index, Callback::StepComplete)) return;
    Call(index, Callback::Complete);
}

void TweenManager::MarkDead(uint32_t index) {
    TweenRecord& r = records_[index];
    if (r.flags & kDead) return;
    r.flags |= kDead;
    if (!(r.flags & kNested)) ++removable_;
    if (r.kind == TweenKind::Sequence && r.extra != kNoIndex) {
        TweenExtra& x = *extras_[r.extra];
        for (size_t k = 0; k < x.items.size(); ++k)
            if (uint32_t c = x.items[k].child; c != kNoIndex) MarkDead(c);
    }
}

// --- Sequences ---

void TweenManager::RenderSequence(uint32_t index, float position, bool forward) {
    TweenRecord* s = &records_[index];
    if (s->extra == kNoIndex) return;
    uint32_t generation = s->generation;
    uint8_t epoch = s->epoch;
    float prev = s->p.seq.prev;
    s->p.seq.prev = position;
    size_t count = extras_[s->extra]->items.size();
    auto stillRunning = [&] {
        s = &records_[index];
        return s->generation == generation && s->epoch == epoch && !(s->flags & (kDead | kFree));
    };
    for (size_t step = 0; step < count; ++step) {
        size_t k = forward ? step : count - 1 - step;
        SequenceItem item = extras_[s->extra]->items[k];
        if (item.child != kNoIndex) {
            GotoChild(item.child, position - item.start, prev - item.start, forward);
        } else if (forward && prev + kTimeEps < item.start && item.start <= position + kTimeEps) {
            CallSequenceItem(index, item.callback);
        }
        if (!stillRunning()) return;
    }
}

bool TweenManager::CallSequenceItem(uint32_t sequence, uint32_t callback) {
    uint32_t generation = records_[sequence].generation;
    auto slot = [&]() -> Delegate<>* {
        TweenRecord& s = records_[sequence];
        if (s.generation != generation || (s.flags & kFree) || s.extra == kNoIndex) return nullptr;
        auto& list = extras_[s.extra]->callbacks;
        return callback < list.size() ? &list[callback] : nullptr;
    };
    CallStored<Delegate<>>(slot, "sequence callback");
    return records_[sequence].generation == generation;
}

// Shows a nested tween at `local` seconds of its own timeline (its delay included), calling back
// for the ends it passed since `prevLocal` when the sequence runs forward.
void TweenManager::GotoChild(uint32_t child, float local, float prevLocal, bool forward) {
    TweenRecord* r = &records_[child];
    if (r->flags & kDead) return;
    if (TargetGone(*r)) return;  // its target is gone: nothing to show, nothing to call
    float total = TotalLength(*r);
    int loops = r->loops > 0 ? r->loops : 1;
    if (forward) {
        if (prevLocal + kTimeEps >= total && prevLocal >= 0.f) return;  // passed before
        if (local + kTimeEps < r->delay) return;                         // not reached yet
    } else if (!(r->flags & kStarted)) {
        return;
    }
    if (!(r->flags & kStarted)) {
        Begin(child);
        r = &records_[child];
    }
    float play = std::clamp(local - r->delay, 0.f, r->duration * static_cast<float>(loops));
    auto doneAt = [&](float l) {
        if (l + kTimeEps < r->delay) return 0;
        if (r->duration <= kTimeEps) return loops;
        float p = l - r->delay;
        if (p >= r->duration * static_cast<float>(loops) - kTimeEps) return loops;
        return std::min(loops, static_cast<int>((p + kTimeEps) / r->duration));
    };
    int doneNow = doneAt(local);
    int doneBefore = doneAt(prevLocal);
    int loopIndex;
    float t;
    if (r->duration <= kTimeEps) {
        loopIndex = loops - 1;
        t = 1.f;
    } else if (doneNow >= loops) {
        loopIndex = loops - 1;
        t = 1.f;
    } else {
        loopIndex = std::min(static_cast<int>(play * r->invDuration), loops - 1);
        t = (play - static_cast<float>(loopIndex) * r->duration) * r->invDuration;
    }
    if (r->kind == TweenKind::Sequence && loopIndex != r->loop) r->p.seq.prev = forward ? -1.f : r->duration;
    r->loop = loopIndex;
    uint32_t generation = r->generation;
    ApplyAt(child, t);
    if (!forward) {
        records_[child].flags &= ~kCompleted;
        return;
    }
    for (int k = doneBefore; k < doneNow; ++k) {
        r = &records_[child];
        if (r->generation != generation || (r->flags & kDead)) return;
        if (!Call(child, Callback::StepComplete)) return;
    }
    r = &records_[child];
    if (r->generation != generation || (r->flags & kDead)) return;
    if (doneNow >= loops && doneBefore < loops) {
        r->flags |= kCompleted;
        Call(child, Callback::Complete);
    }
}

bool TweenManager::Nest(uint32_t sequence, uint32_t child, float at, bool join, bool append) {
    if (sequence == child || sequence >= records_.size() || child >= records_.size()) return false;
    TweenRecord& s = records_[sequence];
    TweenRecord& c = records_[child];
    bool seqOpen = s.kind == TweenKind::Sequence && (s.flags & kFresh) && !(s.flags & (kDead | kStarted | kNested));
    bool childFree = (c.flags & kFresh) && !(c.flags & (kDead | kStarted | kNested));
    if (!seqOpen || !childFree) {
        Log::Warning("tween: only a new tween can join a sequence that has not started");
        return false;
    }
    if (c.loops < 0) c.loops = 1;  // a nested tween cannot repeat without end
    TweenExtra& x = Extra(sequence);
    TweenRecord& seq = records_[sequence];  // Extra may not move records, but stay exact
    float start = join ? x.lastItemStart : append ? seq.duration : std::max(0.f, SafeSeconds(at));
    c.flags |= kNested;
    c.flags &= ~kFresh;
    c.parent = sequence;
    ++removable_;  // its entry in the top-level list goes at the next compaction
    SequenceItem item;
    item.start = start;
    item.child = child;
    auto pos = std::upper_bound(x.items.begin(), x.items.end(), start,
                                [](float v, const SequenceItem& it) { return v < it.start; });
    x.items.insert(pos, item);
    x.lastItemStart = start;
    SetDuration(seq, std::max(seq.duration, start + TotalLength(c)));
    return true;
}

bool TweenManager::AddCallback(uint32_t sequence, float at, bool append, Delegate<> callback) {
    if (sequence >= records_.size()) return false;
    TweenRecord& s = records_[sequence];
    if (s.kind != TweenKind::Sequence || !(s.flags & kFresh) || (s.flags & (kDead | kStarted))) return false;
    TweenExtra& x = Extra(sequence);
    float start = append ? records_[sequence].duration : std::max(0.f, SafeSeconds(at));
    SequenceItem item;
    item.start = start;
    item.callback = static_cast<uint32_t>(x.callbacks.size());
    x.callbacks.push_back(std::move(callback));
    auto pos = std::upper_bound(x.items.begin(), x.items.end(), start,
                                [](float v, const SequenceItem& it) { return v < it.start; });
    x.items.insert(pos, item);
    x.lastItemStart = start;
    SetDuration(records_[sequence], std::max(records_[sequence].duration, start));
    return true;
}

bool TweenManager::AddInterval(uint32_t sequence, float seconds, bool prepend) {
    if (sequence >= records_.size()) return false;
    TweenRecord& s = records_[sequence];
    if (s.kind != TweenKind::Sequence || !(s.flags & kFresh) || (s.flags & (kDead | kStarted))) return false;
    float d = SafeSeconds(seconds);
    if (prepend) {
        TweenExtra& x = Extra(sequence);
        for (auto& item : x.items) item.start += d;
        x.lastItemStart += d;
    }
    SetDuration(records_[sequence], records_[sequence].duration + d);
    return true;
}

// --- Control ---

void TweenManager::Pause(uint32_t index) {
    TweenRecord& r = records_[index];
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
        uint32_t generation = r.generation;
        Finish(index);
        if (records_[index].generation != generation) return;
    }
    MarkDead(index);
}

void TweenManager::Complete(uint32_t index) {
    TweenRecord& r = records_[index];
    if (r.flags & (kDead | kNested | kCompleted)) return;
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
    ++r.epoch;
    r.loop = 0;
    r.elapsed = -r.delay;
    if ((r.flags & kStarted) && !TargetGone(r)) {
        if (r.kind == TweenKind::Sequence) {
            RenderSequence(index, 0.f, false);  // rewinds what already ran
            records_[index].p.seq.prev = -1.f;
        } else {
            TweenApply::Apply(r, ExtraIfAny(index), EvaluateEase(r.ease, 0.f));
        }
        TweenRecord& again = records_[index];
        if (again.kind == TweenKind::Path) again.p.path.reached = again.p.path.reported = 0;
    }
}

int TweenManager::Kill(Object* target, bool complete) {
    if (!target) return 0;
    int count = 0;
    const size_t n = active_.size();  // tweens made by the callbacks stay
    for (size_t i = 0; i < n; ++i) {
        uint32_t index = active_[i];
        TweenRecord& r = records_[index];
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
    TweenRecord& r = records_[index];
    if (r.flags & kFree) return;
    if (r.extra != kNoIndex) {
        TweenExtra& x = *extras_[r.extra];
        for (const SequenceItem& item : x.items)
            if (item.child != kNoIndex) FreeTree(item.child);
        x.Clear();
        freeExtras_.push_back(r.extra);
    }
    TweenRecord& again = records_[index];
    again.extra = kNoIndex;
    again.target.Reset();
    again.flags = kDead | kFree;
    again.kind = TweenKind::Delay;
    if (++again.generation == 0) again.generation = 1;
    freeRecords_.push_back(index);
}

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

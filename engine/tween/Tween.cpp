/*
 * Implements the handle on top of the manager's storage. Calls first resolve index and generation
 * through Find, and a handle that finds nothing gets a neutral answer or no effect. Settings live
 * in three places: flags, ease and time in the record, loops and delay in Info, and callbacks in
 * Extra. Loops, delay and unscaled time need a tween that is neither started nor nested, while the
 * other setters need just a live one. Pause, Play, Kill, Complete and Restart are passed on to the
 * manager.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

using namespace tween_flags;

TweenRecord* Live(const Tween& t) { return TweenManager::Get().Find(t); }

// Timing may change only before a tween starts, and never inside a sequence (its place on the
// sequence's timeline was fixed when it joined).
TweenRecord* Unstarted(const Tween& t) {
    TweenRecord* r = Live(t);
    return r && !(r->flags & (kStarted | kNested)) ? r : nullptr;
}

void SetFlag(TweenRecord* r, uint32_t flag, bool on) {
    if (!r) return;
    if (on)
        r->flags |= flag;
    else
        r->flags &= ~flag;
}

template <class D>
void SetCallback(const Tween& t, D TweenExtra::*slot, D callback, bool callsBack) {
    // slot picks which callback of the extra to replace. The callback is moved from only when the
    // tween is live.
    TweenRecord* r = Live(t);
    if (!r) return;
    TweenManager& m = TweenManager::Get();
    m.Extra(t.Index()).*slot = std::move(callback);
    // The record is looked up again instead of using r, so nothing depends on r outlasting the
    // call to Extra.
    if (callsBack) m.Record(t.Index()).flags |= kCallsBack;
}

}  // namespace

bool Tween::IsActive() const { return Live(*this) != nullptr; }

bool Tween::IsPlaying() const {
    const TweenRecord* r = Live(*this);
    return r && !(r->flags & (kPaused | kCompleted));
}

bool Tween::IsComplete() const {
    const TweenRecord* r = Live(*this);
    return r && (r->flags & kCompleted);
}

bool Tween::IsNested() const {
    const TweenRecord* r = Live(*this);
    return r && (r->flags & kNested);
}

float Tween::Elapsed() const {
    const TweenRecord* r = Live(*this);
    // elapsed is negative during the delay: after SetDelay(0.5f) it is -0.5, and the answer is 0.
    return r ? std::max(0.f, r->elapsed) : 0.f;
}

float Tween::Duration() const {
    const TweenRecord* r = Live(*this);
    return r ? r->duration : 0.f;
}

int Tween::CompletedLoops() const {
    const TweenRecord* r = Live(*this);
    if (!r) return 0;
    // loop leaves out the final play, so completion adds it: a tween completed with loop at 2
    // reports 3.
    return r->loop + ((r->flags & kCompleted) ? 1 : 0);
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenRecord* r = Live(*this)) {
        int n = static_cast<int>(ease);
        // An enum can carry any number cast into it; those outside 0-35 become Unset, which
        // EvaluateEase runs as OutQuad.
        r->ease = n >= 0 && n < kEaseCount ? ease : Ease::Unset;
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenRecord* r = Unstarted(*this)) {
        // Any negative count is stored as -1, so -5 also repeats until killed.
        TweenManager::Get().Info(index_).loops = loops < 0 ? -1 : std::max(1, loops);
        r->loopType = type == LoopType::Yoyo ? LoopType::Yoyo : LoopType::Restart;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenRecord* r = Unstarted(*this)) {
        // Negative, infinite and NaN delays count as none. Info keeps the delay itself, while
        // elapsed starts that far below zero and reaches 0 when the play begins.
        float delay = std::isfinite(seconds) && seconds > 0.f ? seconds : 0.f;
        TweenManager::Get().Info(index_).delay = delay;
        r->elapsed = -delay;
    }
    return *this;
}

Tween& Tween::SetSnapping(bool snap) {
    SetFlag(Live(*this), kSnap, snap);
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    SetFlag(Unstarted(*this), kUnscaled, unscaled);
    return *this;
}

Tween& Tween::SetKeep(bool keep) {
    SetFlag(Live(*this), kKeep, keep);
    return *this;
}

Tween& Tween::SetTarget(Object* target) {
    // Only tweens that write to nothing of their own take a target for lookups; the others keep
    // the object they write to, which is also what guards their writes.
    if (TweenRecord* r = Live(*this)) {
        if (r->kind == TweenKind::Delay || r->kind == TweenKind::FloatValue || r->kind == TweenKind::Sequence)
            r->target = Ref<Object>(target);
    }
    return *this;
}

Tween& Tween::OnComplete(Delegate<> callback) {
    SetCallback(*this, &TweenExtra::onComplete, std::move(callback), false);
    return *this;
}

Tween& Tween::OnStepComplete(Delegate<> callback) {
    SetCallback(*this, &TweenExtra::onStepComplete, std::move(callback), false);
    return *this;
}

Tween& Tween::OnUpdate(Delegate<> callback) {
    // true marks the record with kCallsBack, as OnWaypoint does too; the completion callbacks
    // leave that flag alone.
    SetCallback(*this, &TweenExtra::onUpdate, std::move(callback), true);
    return *this;
}

Tween& Tween::OnWaypoint(Delegate<int> callback) {
    SetCallback(*this, &TweenExtra::onWaypoint, std::move(callback), true);
    return *this;
}

void Tween::Pause() {
    // The manager's controls take a bare index, so the generation has to be checked here first.
    if (Live(*this)) TweenManager::Get().Pause(index_);
}

void Tween::Play() {
    if (Live(*this)) TweenManager::Get().Play(index_);
}

void Tween::Kill(bool complete) {
    if (Live(*this)) TweenManager::Get().Kill(index_, complete);
}

void Tween::Complete() {
    if (Live(*this)) TweenManager::Get().Complete(index_);
}

void Tween::Restart() {
    if (Live(*this)) TweenManager::Get().Restart(index_);
}

}  // namespace engine

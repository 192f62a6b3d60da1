/*
 * Builds the timeline of a sequence while it is still new and later shows that timeline at a given
 * position. Nest, AddCallback and AddInterval edit the items and the duration, which live in the
 * sequence's TweenExtra and TweenRecord. Render then walks the items, passing nested tweens to
 * GotoChild and callbacks to CallItem. User callbacks may kill or restart tweens on the way, so
 * the code carries indices and generations and looks records up again after calls.
 */
#include "engine/tween/TweenSequencer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/tween/TweenCallGuard.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

using namespace tween_flags;
using tween_detail::CallStored;
using tween_detail::kTimeEps;

// NaN, infinite and negative times become 0; a NaN start would break the ordering that
// InsertItem's binary search relies on.
float SafeSecondsTweenSequencer(float s) { return std::isfinite(s) && s > 0.f ? s : 0.f; }

// Items stay sorted by start; items with the same start keep the order they were added in.
void InsertItem(TweenExtra& x, const SequenceItem& item) {
    // Finds the first item that starts strictly later, which puts equals in order of adding: with
    // starts 0, 1, 1, 2 a new item at 1 goes to index 3.
    auto pos = std::upper_bound(x.items.begin(), x.items.end(), item.start,
                                [](float v, const SequenceItem& it) { return v < it.start; });
    x.items.insert(pos, item);
    // Callbacks come through here too, so a Join after a callback at 2 s also lands at 2 s.
    x.lastItemStart = item.start;
}

// Nesting closes a sequence for further edits, so its length cannot change after the parent has
// measured it.
bool IsOpenSequence(const TweenRecord& s) {
    return s.kind == TweenKind::Sequence && (s.flags & kFresh) && !(s.flags & (kDead | kStarted | kNested));
}

}  // namespace

bool TweenSequencer::Nest(TweenManager& m, uint32_t sequence, uint32_t child, float at, bool join, bool append) {
    if (sequence == child || sequence >= m.records_.size() || child >= m.records_.size()) return false;
    TweenRecord& c = m.records_[child];
    // Excluding kNested keeps one tween from being placed in two sequences, or twice in the same
    // one.
    bool childFree = (c.flags & kFresh) && !(c.flags & (kDead | kStarted | kNested));
    if (!IsOpenSequence(m.records_[sequence]) || !childFree) {
        Log::Warning("tween: only a new tween can join a sequence that has not started");
        return false;
    }
    TweenInfo& info = m.infos_[child];
    if (info.loops < 0) info.loops = 1;  // a nested tween cannot repeat without end
    TweenExtra& x = m.Extra(sequence);
    TweenRecord& s = m.records_[sequence];
    SequenceItem item;
    item.start = join ? x.lastItemStart : append ? s.duration : SafeSecondsTweenSequencer(at);
    item.child = child;
    c.flags |= kNested;
    c.flags &= ~kFresh;
    ++m.removable_;  // its entry in the top-level list goes at the next compaction
    InsertItem(x, item);
    // The length only grows to cover the child: in a 2 s sequence, a child of length 3 placed at 1
    // gives max(2, 4) = 4, while one of length 0.5 leaves it at 2.
    TweenManager::SetDuration(s, std::max(s.duration, item.start + m.TotalLength(child)));
    return true;
}

bool TweenSequencer::AddCallback(TweenManager& m, uint32_t sequence, float at, bool append, Delegate<> callback) {
    if (sequence >= m.records_.size() || !IsOpenSequence(m.records_[sequence])) return false;
    TweenExtra& x = m.Extra(sequence);
    TweenRecord& s = m.records_[sequence];
    SequenceItem item;
    item.start = append ? s.duration : SafeSecondsTweenSequencer(at);
    // Taken before the push, so the size is the index the new callback will have.
    item.callback = static_cast<uint32_t>(x.callbacks.size());
    x.callbacks.push_back(std::move(callback));
    InsertItem(x, item);
    // A callback has no length, but one placed past the end stretches the sequence up to it.
    TweenManager::SetDuration(s, std::max(s.duration, item.start));
    return true;
}

bool TweenSequencer::AddInterval(TweenManager& m, uint32_t sequence, float seconds, bool prepend) {
    if (sequence >= m.records_.size() || !IsOpenSequence(m.records_[sequence])) return false;
    float d = SafeSecondsTweenSequencer(seconds);
    if (prepend) {
        TweenExtra& x = m.Extra(sequence);
        // Every start moves by the same amount, so the items stay sorted; lastItemStart moves
        // along to keep Join aligned with the same item.
        for (auto& item : x.items) item.start += d;
        x.lastItemStart += d;
    }
    TweenRecord& s = m.records_[sequence];
    // An interval at the end adds no item: the longer duration alone makes the next append start
    // after the gap.
    TweenManager::SetDuration(s, s.duration + d);
    return true;
}

void TweenSequencer::Render(TweenManager& m, uint32_t sequence, float position, bool forward) {
    TweenExtra* x = m.ExtraIfAny(sequence);
    if (!x) return;
    uint32_t generation = m.infos_[sequence].generation;
    uint8_t epoch = m.records_[sequence].epoch;
    float prev = m.records_[sequence].p.seq.prev;
    // Stored before any item runs, because a callback may restart the sequence and this play
    // should not write to the record after that.
    m.records_[sequence].p.seq.prev = position;
    // Items cannot be added once a sequence runs, so the count and their order hold; the storage
    // itself may move when callbacks make tweens, so each item is read afresh.
    size_t count = x->items.size();
    for (size_t step = 0; step < count; ++step) {
        // Going backwards visits the items from last to first, so where several tweens write the
        // same value the earliest item has the last word.
        size_t k = forward ? step : count - 1 - step;
        SequenceItem item = m.ExtraIfAny(sequence)->items[k];
        // A callback fires once when its start enters the span from prev to position. With prev at
        // -1 before the first render, an item at 0 fires; on the next render prev is 0 or more and
        // it does not.
        if (item.child != kNoIndex)
            GotoChild(m, item.child, position - item.start, prev - item.start, forward);
        else if (forward && prev + kTimeEps < item.start && item.start <= position + kTimeEps)
            CallItem(m, sequence, item.callback);
        // If a callback killed, replaced or restarted the sequence, the remaining items belong to
        // a play that is over.
        const TweenRecord& s = m.records_[sequence];
        if (!m.Same(sequence, generation) || s.epoch != epoch || (s.flags & kDead)) return;
    }
}

void TweenSequencer::CallItem(TweenManager& m, uint32_t sequence, uint32_t callback) {
    uint32_t generation = m.infos_[sequence].generation;
    // Passes a lookup instead of a pointer, since the callback list can move or go away; it gives
    // null once the generation has changed.
    auto slot = [&]() -> Delegate<>* {
        TweenExtra* x = m.Same(sequence, generation) ? m.ExtraIfAny(sequence) : nullptr;
        return x && callback < x->callbacks.size() ? &x->callbacks[callback] : nullptr;
    };
    CallStored<Delegate<>>(slot, "sequence callback");
}

// Shows a nested tween at `local` seconds of its own timeline (its delay included), calling back
// for the ends of plays it passed since `prevLocal` when the sequence runs forward.
void TweenSequencer::GotoChild(TweenManager& m, uint32_t child, float local, float prevLocal, bool forward) {
    TweenRecord* r = &m.records_[child];
    if (r->flags & kDead) return;
    if (m.TargetGone(*r)) return;  // its target is gone: nothing to show, nothing to call
    const float delay = m.infos_[child].delay;
    // Counts below 1 are treated as a single play.
    const int loops = std::max(1, m.infos_[child].loops);
    const float total = m.TotalLength(child);
    if (forward) {
        // The prevLocal test matters for a child of no length: just before its start the tolerance
        // alone would make it look passed, and it would never be shown.
        if (prevLocal + kTimeEps >= total && prevLocal >= 0.f) return;  // passed before
        if (local + kTimeEps < delay) return;                          // not reached yet
    } else if (!(r->flags & kStarted)) {
        return;
    }
    if (!(r->flags & kStarted)) {
        m.Begin(child);
        r = &m.records_[child];
    }
    const float duration = r->duration;
    // Number of plays finished at time l. With delay 1, duration 2 and 3 loops, l = 5 gives 4 / 2
    // = 2, and l = 7 gives all 3. Without a duration all plays finish as soon as the delay is
    // over.
    auto doneAt = [&](float l) {
        if (l + kTimeEps < delay) return 0;
        float p = l - delay;
        if (duration <= kTimeEps || p >= duration * static_cast<float>(loops) - kTimeEps) return loops;
        return std::min(loops, static_cast<int>((p + kTimeEps) / duration));
    };
    int doneNow = doneAt(local);
    int doneBefore = doneAt(prevLocal);
    // Past the end, or without a duration, the child rests at the end of its last play.
    int loopIndex = loops - 1;
    float t = 1.f;
    if (duration > kTimeEps && doneNow < loops) {
        // With the same numbers, local = 4 gives play = 3, loopIndex = 1 and t = (3 - 2) * 0.5 =
        // 0.5. The clamp holds the child at its start when a backwards run goes into its delay.
        float play = std::clamp(local - delay, 0.f, duration * static_cast<float>(loops));
        loopIndex = std::min(static_cast<int>(play * r->invDuration), loops - 1);
        t = (play - static_cast<float>(loopIndex) * duration) * r->invDuration;
    }
    // A nested sequence entering another play needs its last position reset: -1 lets callbacks at
    // 0 fire again, and the full duration is where a backwards play begins.
    if (r->kind == TweenKind::Sequence && loopIndex != r->loop) r->p.seq.prev = forward ? -1.f : r->duration;
    // Must come before ApplyAt, so that kBackwards already matches the play being shown.
    r->SetLoop(loopIndex);
    uint32_t generation = m.infos_[child].generation;
    m.ApplyAt(child, t);
    if (!forward) {
        m.records_[child].flags &= ~kCompleted;
        return;
    }
    auto gone = [&] { return !m.Same(child, generation) || (m.records_[child].flags & kDead); };
    // One large step can finish several plays, and each gets its own call: going from 0 to 2
    // finished plays calls twice.
    for (int k = doneBefore; k < doneNow; ++k) {
        if (gone() || !m.Call(child, TweenManager::Callback::StepComplete)) return;
    }
    if (gone()) return;
    // Testing doneBefore makes this fire only on the step that crosses the end; the flag is set
    // first, so the callback already sees a completed tween.
    if (doneNow >= loops && doneBefore < loops) {
        m.records_[child].flags |= kCompleted;
        m.Call(child, TweenManager::Callback::Complete);
    }
}

}  // namespace engine

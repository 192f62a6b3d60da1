#pragma once
// Owns and runs every tween. It runs in the tween slot of the world's animation phase (before
// clip animation, skeletal poses, timelines and audio), installed at start-up by Install or,
// failing that, when the first tween is made, advances tweens on scaled game time (or unscaled time, per tween), and forgets them
// all when the world is torn down.
//
// Contract:
// - A tween made during a frame starts advancing in the next update, so "after 0.5 s" means
//   0.5 s of game time after the frame it was made in, exactly on the virtual clock.
// - Start values are read when a tween starts playing (after its delay), not when it is made.
// - A tween whose target is destroyed is dropped at its next update without calling back.
// - Callbacks may make, kill or complete tweens (their own included). A callback that throws is
//   logged and the update goes on.
// - Storage is pooled: once warm, advancing tweens and recycling finished ones allocates nothing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenRandom.h"
#include "engine/tween/TweenRecord.h"
#include "engine/tween/TweenSequencer.h"

namespace engine {

class Node;

class TweenManager : public FrameSystem {
public:
    static TweenManager& Get();
    // Joins `world` (the current one) now, in its AnimationSlot::Tweens.
    static void Install(World& world);

    TweenManager();
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Kills the tweens whose target is `target` (with completing: their ends and callbacks
    // first). Returns how many.
    int Kill(Object* target, bool complete = false);
    // Kills the tweens whose target is `node` or one of its components (its placement included).
    int KillNode(Node* node, bool complete = false);
    void KillAll(bool complete = false);
    // True while a kill with completion runs completion callbacks: chains that start their next
    // step from a completion callback (wiggles, endless shakes) end there instead.
    bool KillInProgress() const { return killing_ > 0; }
    bool IsTweening(const Object* target) const;
    // Running tweens that are not part of a sequence.
    int ActiveCount() const;

    void SetRandomSeed(uint64_t seed) { random_.Seed(seed); }
    TweenRandom& Random() { return random_; }
    // Makes room for this many tweens at once (no growth while they are made).
    void Reserve(size_t tweens);

    // One update: dt of scaled and of unscaled time, and the frame number. The world calls this
    // in its animation phase; nothing else needs to.
    void Update(float dt, float unscaledDt, uint32_t frame);
    void RunPhase(FramePhase phase) override;

    // --- For the library's tween makers and handles ---
    // A new record; `target` is what it writes to (or nothing). Returns its index.
    uint32_t Create(TweenKind kind, Object* target, float duration);
    // The index of an active tween, or kNoIndex.
    uint32_t IndexOf(const Tween& t) const;
    TweenRecord* Find(const Tween& t) {
        uint32_t i = IndexOf(t);
        return i == kNoIndex ? nullptr : &records_[i];
    }
    TweenRecord& Record(uint32_t index) { return records_[index]; }
    TweenInfo& Info(uint32_t index) { return infos_[index]; }
    TweenExtra& Extra(uint32_t index);  // made on first use
    TweenExtra* ExtraIfAny(uint32_t index) {
        uint32_t x = infos_[index].extra;
        return x == kNoIndex ? nullptr : extras_[x].get();
    }
    Tween HandleOf(uint32_t index) const { return Tween(index, infos_[index].generation); }

    void Pause(uint32_t index);
    void Play(uint32_t index);
    void Kill(uint32_t index, bool complete);
    void Complete(uint32_t index);
    void Restart(uint32_t index);
    // Recomputes 1 / duration after the duration changed.
    static void SetDuration(TweenRecord& r, float seconds);
    // Length on a sequence's timeline: delay and every play.
    float TotalLength(uint32_t index) const;

private:
    friend class TweenSequencer;

    void Join();
    void OnWorldQuit();
    void Clear();

    void Step(uint32_t index, float dt, float unscaledDt);
    void Advance(uint32_t index);
    void ApplyAt(uint32_t index, float t);
    void AfterApply(uint32_t index);
    void Finish(uint32_t index);
    void Begin(uint32_t index);
    void MarkDead(uint32_t index);
    bool TargetGone(const TweenRecord& r) const { return r.target.WasSet() && !r.target.Get(); }
    // Still the same record, not freed, and (with `epoch`) not restarted since.
    bool Same(uint32_t index, uint32_t generation) const {
        return infos_[index].generation == generation && !(records_[index].flags & tween_flags::kFree);
    }
    void Compact();
    void FreeTree(uint32_t index);

    enum class Callback { Complete, StepComplete, Update };
    // Calls one of the record's callbacks; false when the record is gone or restarted after it.
    bool Call(uint32_t index, Callback which);

    std::vector<TweenRecord> records_;
    std::vector<TweenInfo> infos_;
    std::vector<std::unique_ptr<TweenExtra>> extras_;
    std::vector<uint32_t> freeRecords_;
    std::vector<uint32_t> freeExtras_;
    std::vector<uint32_t> active_;  // top-level records in the order they were made
    size_t removable_ = 0;         // entries of active_ that compaction will drop
    uint32_t frame_ = 0;
    int updating_ = 0;
    int killing_ = 0;
    bool joined_ = false;
    TweenRandom random_;
};

}  // namespace engine

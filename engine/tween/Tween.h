#pragma once
// A handle to a tween that the manager owns. Handles are small values, checked on every use:
// once the tween has been killed or has finished, every call on a handle to it does nothing and
// the queries answer as for no tween.
//
// Setters return the handle, so a tween reads as one statement:
//   TransformTweens::Move(t, target, 0.5f).SetEase(Ease::OutBack).OnComplete(done);
// Setters that change timing (ease, loops, delay, space) apply to a tween that has not started
// yet; a tween starts in the frame after it was made, so setting them right away is always in time.
#include <cstdint>

#include "engine/reflect/Delegate.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenEnums.h"

namespace engine {

class Object;

class Tween {
public:
    Tween() = default;
    Tween(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}

    // Exists and has been neither killed nor finished (a kept tween stays active when done).
    bool IsActive() const;
    bool IsPlaying() const;  // active, not paused and not done
    bool IsComplete() const;  // a kept tween that has finished
    bool IsNested() const;   // driven by a sequence
    float Elapsed() const;   // seconds into the current play
    float Duration() const;  // one play, without the delay
    int CompletedLoops() const;
    explicit operator bool() const { return IsActive(); }

    Tween& SetEase(Ease ease);
    // loops: plays in all; -1 repeats until killed; 0 counts as 1.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    Tween& SetSnapping(bool snap);     // vector and float values rounded to whole units
    Tween& SetUnscaled(bool unscaled);  // run on unscaled time
    Tween& SetKeep(bool keep);          // stay after completing, so Restart can run it again
    // The object Kill(target) and KillNode find it by; transform and UI tweens set their own.
    Tween& SetTarget(Object* target);

    Tween& OnComplete(Delegate<> callback);
    Tween& OnStepComplete(Delegate<> callback);  // at the end of every play
    Tween& OnUpdate(Delegate<> callback);        // after every change of the value
    Tween& OnWaypoint(Delegate<int> callback);   // paths: index of each way point reached

    void Pause();
    void Play();
    // Without completing: no callbacks. With completing: jumps to the end first and calls back.
    void Kill(bool complete = false);
    void Complete();
    // From the start (and its delay) again; for kept tweens too.
    void Restart();

    uint32_t Index() const { return index_; }
    uint32_t Generation() const { return generation_; }
    friend bool operator==(const Tween& a, const Tween& b) {
        return a.index_ == b.index_ && a.generation_ == b.generation_;
    }

private:
    uint32_t index_ = 0xFFFFFFFFu;
    uint32_t generation_ = 0;
};

}  // namespace engine

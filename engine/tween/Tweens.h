#pragma once
// Making tweens of plain values, delays and sequences, and finding tweens by target.
// Transform tweens are in TransformTweens, tweens of UI and sprite targets in UiTweens.
//
// Every maker returns a handle (empty when its arguments cannot make a tween). Durations that
// are negative or not numbers count as 0: such a tween completes in its first update.
#include <functional>

#include "engine/reflect/Delegate.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

class Node;
class Object;

class Tweens {
public:
    // Waits `seconds`, then completes (for delayed and repeated calls).
    static Tween Delay(float seconds);
    // Moves a float owned by `owner` to `to`. The float must live as long as `owner` (a member of
    // it, say); the tween is dropped once `owner` is destroyed. Without an owner the float must
    // live for the whole program (a static).
    static Tween To(Object* owner, float* field, float to, float seconds);
    // A float from `from` to `to`, handed to `onValue` after every change.
    static Tween Value(float from, float to, float seconds, Delegate<float> onValue);
    // A float through getter and setter, dropped once `owner` (when given) is destroyed.
    static Tween To(Object* owner, std::function<float()> getter, std::function<void(float)> setter, float to,
                    float seconds);
    static Sequence NewSequence();

    // By target (see TweenManager).
    static int Kill(Object* target, bool complete = false);
    static int KillNode(Node* node, bool complete = false);
    static bool IsTweening(const Object* target);
};

}  // namespace engine

#pragma once
// A tween that runs other tweens on a timeline of its own. A tween can join a sequence only
// before it has started (in the frame it was made) and only once; from then on the sequence
// drives it, and killing, pausing or completing it goes through the sequence.
//
//   Sequence s = Tweens::NewSequence();
//   s.Append(TransformTweens::Scale(t, big, 0.2f)).Append(TransformTweens::Scale(t, small, 0.3f));
#include "engine/tween/Tween.h"

namespace engine {

class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(const Tween& tween) : Tween(tween) {}

    Sequence& Append(Tween tween);                  // after everything so far
    Sequence& Join(Tween tween);                    // at the start of the last one added
    Sequence& Insert(float at, Tween tween);        // at a time of its own
    Sequence& AppendInterval(float seconds);        // a pause at the end
    Sequence& PrependInterval(float seconds);       // a pause before everything
    Sequence& AppendCallback(Delegate<> callback);  // a call at the end so far
    Sequence& InsertCallback(float at, Delegate<> callback);
};

}  // namespace engine

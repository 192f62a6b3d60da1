#pragma once
// One clip of an Animation component and how it plays: time, speed, wrap mode, and whether it
// is playing. Scripts change speed and time through it.
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipBinding.h"
#include "engine/core/Object.h"

namespace engine {

template <class T>
class TypeBuilder;
class Node;

class AnimationState : public Object {
    SPROUT_OBJECT(AnimationState, Object)
public:
    AnimationClip* GetClip() const { return clip_.Get(); }
    void SetClip(AnimationClip* clip, std::shared_ptr<AnimationClip> owned);
    float GetLength() const;
    float GetTime() const { return static_cast<float>(time_); }
    void SetTime(float t);
    float GetNormalizedTime() const;
    void SetNormalizedTime(float t);
    float GetSpeed() const { return speed_; }
    void SetSpeed(float s);
    WrapMode GetWrapMode() const { return wrapMode_; }
    void SetWrapMode(WrapMode m) { wrapMode_ = m; }
    // The wrap mode in force: the state's, else the clip's, else Once.
    WrapMode EffectiveWrapMode() const;
    bool GetEnabled() const { return enabled_; }
    void SetEnabled(bool e) { enabled_ = e; }

    // Advances by dt seconds (times speed), writes the pose and fires the events passed.
    // Returns false when the node went away.
    bool Advance(Node* root, float dt);
    // Writes the pose at the current time without firing events.
    void Sample(Node* root);
    void Start();  // from the beginning
    void Halt();

    static void Reflect(TypeBuilder<AnimationState>& t);

private:
    Ref<AnimationClip> clip_;
    std::shared_ptr<AnimationClip> owned_;
    ClipBinding binding_;
    double time_ = 0;
    float speed_ = 1;
    WrapMode wrapMode_ = WrapMode::Default;
    bool enabled_ = false;
    bool fresh_ = false;  // started and not advanced yet
};

}  // namespace engine

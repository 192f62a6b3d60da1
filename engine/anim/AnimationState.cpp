/*
 * Keeps the playback clock of one clip and turns it into poses and events. Start arms the state,
 * Advance moves the clock, writes the pose through the binding and then fires the events passed,
 * and Halt disarms and rewinds it. The clock itself is not wrapped; WrapTime derives the position
 * inside the clip from it.
 */
#include "engine/anim/AnimationState.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

// owned may be null when something else keeps the clip alive. The clock and the enabled flag carry
// over to the new clip.
void AnimationState::SetClip(AnimationClip* clip, std::shared_ptr<AnimationClip> owned) {
    clip_ = Ref<AnimationClip>(clip);
    owned_ = std::move(owned);
}

float AnimationState::GetLength() const { return clip_ ? clip_->GetLength() : 0.f; }

void AnimationState::SetTime(float t) {
    if (std::isfinite(t)) time_ = t;
}

// Counts whole passes too: 5 seconds into a 2 second clip gives 2.5. A clip of no length gives 0.
float AnimationState::GetNormalizedTime() const {
    float len = GetLength();
    return len > 0 ? static_cast<float>(time_ / len) : 0.f;
}

void AnimationState::SetNormalizedTime(float t) {
    if (std::isfinite(t)) time_ = static_cast<double>(t) * GetLength();
}

void AnimationState::SetSpeed(float s) {
    if (std::isfinite(s)) speed_ = s;
}

WrapMode AnimationState::EffectiveWrapMode() const {
    if (wrapMode_ != WrapMode::Default) return wrapMode_;
    if (clip_ && clip_->wrapMode != WrapMode::Default) return clip_->wrapMode;
    return WrapMode::Once;
}

void AnimationState::Start() {
    time_ = 0;
    enabled_ = true;
    fresh_ = true;
}

void AnimationState::Halt() {
    enabled_ = false;
    time_ = 0;
    fresh_ = false;
}

void AnimationState::Sample(Node* root) {
    AnimationClip* clip = clip_.Get();
    if (!clip || !root) return;
    bool ended;
    float local = WrapTime(EffectiveWrapMode(), static_cast<float>(time_), clip->GetLength(), ended);
    binding_.Bind(clip, root);
    binding_.Apply(local);
}

bool AnimationState::Advance(Node* root, float dt) {
    AnimationClip* clip = clip_.Get();
    if (!enabled_) return true;
    if (!clip) {
        Halt();
        return true;
    }
    // Lets the code below notice that the node was destroyed by the pose or by an event.
    Ref<Node> keep(root);
    double from = time_;
    // Only the first step after Start includes its starting time; later steps leave it out, since
    // the step before ended there.
    bool inclusive = fresh_;
    fresh_ = false;
    time_ += static_cast<double>(dt) * speed_;
    WrapMode mode = EffectiveWrapMode();
    bool ended;
    float local = WrapTime(mode, static_cast<float>(time_), clip->GetLength(), ended);
    binding_.Bind(clip, root);
    binding_.Apply(local);
    if (!keep) return false;
    if (!ClipBinding::FireEvents(*clip, root, mode, from, time_, inclusive)) return false;
    // An event may have swapped the clip or moved the time back, and then play goes on. Halt
    // rewinds without sampling, so the node keeps its last pose.
    if (ended && clip_.Get() == clip && time_ >= clip->GetLength()) Halt();
    return keep.Get() != nullptr;
}

void AnimationState::Reflect(TypeBuilder<AnimationState>& t) {
    t.Base<Object>()
        .Property("clip", &AnimationState::GetClip)
        .Property("length", &AnimationState::GetLength)
        .Property("time", &AnimationState::GetTime, &AnimationState::SetTime)
        .Property("normalizedTime", &AnimationState::GetNormalizedTime, &AnimationState::SetNormalizedTime)
        .Property("speed", &AnimationState::GetSpeed, &AnimationState::SetSpeed)
        .Property("wrapMode", &AnimationState::GetWrapMode, &AnimationState::SetWrapMode)
        .Property("enabled", &AnimationState::GetEnabled, &AnimationState::SetEnabled);
}

}  // namespace engine

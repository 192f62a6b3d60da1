/*
 * Advances a clip by hand: each tick takes the real-clock time since the last tick, scales it by
 * the state's speed and poses the node at the resulting fraction of the clip. Play must run first,
 * since it resets the clock readings and decides whether ticks do anything; OnEnable calls it only
 * for an Animation set to play automatically.
 */
#include "presentation/MakeAniUnscaleTime.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationState.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeBuilder.h"

void MakeAniUnscaleTime::OnCreate() {
    animation_ = engine::Ref<engine::Animation>(GetNode()->GetComponent<engine::Animation>());
}

void MakeAniUnscaleTime::OnEnable() {
    if (auto* a = animation_.Get(); a && a->playAutomatically) Play();
}

void MakeAniUnscaleTime::Play() {
    _progressTime = 0;
    _currentTime = static_cast<float>(engine::Time::realtimeSinceStartup());
    // Both readings start at now, so time spent before Play is not counted by the first tick.
    _lastFrameTime = _currentTime;
    playing_ = animation_.Get() && animation_->GetClip();
}

void MakeAniUnscaleTime::OnTick() {
    if (!playing_) return;
    engine::Animation* a = animation_.Get();
    engine::AnimationClip* clip = a ? a->GetClip() : nullptr;
    engine::AnimationState* state = clip ? a->GetState(clip->GetName()) : nullptr;
    if (!state) {
        playing_ = false;
        return;
    }
    _currentTime = static_cast<float>(engine::Time::realtimeSinceStartup());
    // Half a second at speed 2 adds 1 second; for a 4 second clip that is normalized time 0.25.
    _progressTime += (_currentTime - _lastFrameTime) * state->GetSpeed();
    _lastFrameTime = _currentTime;
    float length = state->GetLength();
    // A clip without length goes straight to its end, which avoids dividing by zero.
    state->SetNormalizedTime(length > 0 ? _progressTime / length : 1);
    state->Sample(GetNode());
    // Tested after sampling, so the end pose is applied before ticking stops.
    if (_progressTime >= length) playing_ = false;
}

void MakeAniUnscaleTime::Reflect(engine::TypeBuilder<MakeAniUnscaleTime>& t) {
    t.Base<engine::Component>()
        .Property("Animation", &MakeAniUnscaleTime::GetAnimation)
        .Property("IsPlaying", &MakeAniUnscaleTime::GetIsPlaying)
        .Field("_lastFrameTime", &MakeAniUnscaleTime::_lastFrameTime, "Real time of the last tick", false)
        .Field("_currentTime", &MakeAniUnscaleTime::_currentTime, "Real time of this tick", false)
        .Field("_progressTime", &MakeAniUnscaleTime::_progressTime, "Seconds played", false)
        .Method("Play", &MakeAniUnscaleTime::Play);
}

/*
 * Plays one clip by keeping the time itself: the state, a start time and a paused offset say where
 * the sound is, and the backend voice only follows them. Playing or seeking sets the start time
 * first, then asks the backend for a new voice at that offset. A voice of -1 makes no sound, yet
 * the source still counts as playing until the clip's length has passed. Upkeep then turns the
 * finished sound into a stopped one.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {
namespace {
// Frame times add up in steps; a sound ends when its length is reached to within this.
constexpr double kEndSlack = 1e-6;
}

AudioSource::~AudioSource() {
    StopVoice();
    if (registered_) AudioSystem::Get().Remove(this);
}

void AudioSource::OnEnable() {
    AudioSystem::Get().Add(this);
    registered_ = true;
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
    AudioSystem::Get().Remove(this);
    registered_ = false;
}

void AudioSource::OnDestroy() { OnDisable(); }

void AudioSource::SetClip(AudioClip* clip) {
    // Null is let through even when the clip already reads as null, so the stop and the release of
    // the owned clip below still happen.
    if (clip == clip_.Get() && clip) return;
    Stop();
    clip_ = Ref<AudioClip>(clip);
    // Runs after clip_ has moved on, so the old clip is not released while it is still the current
    // one. SetClipOwned fills owned_ only after this call.
    if (owned_.get() != clip) owned_.reset();
}

void AudioSource::SetClipOwned(std::shared_ptr<AudioClip> clip) {
    SetClip(clip.get());
    owned_ = std::move(clip);
}

void AudioSource::SetLoop(bool loop) {
    if (loop_ == loop) return;
    // Keep the position within the clip when looping is switched off mid-way.
    double t = GetTime();
    bool playing = IsPlaying();
    loop_ = loop;
    if (state_ == State::Playing && playing) {
        // A looping 2 s clip that has run for 5 s reads as 1 s. Without moving the start time, the
        // elapsed 5 s would count as finished the moment looping goes off.
        startedAt_ = Time::unscaledTime() - t;
        // The loop flag reaches the backend only through Start, so the voice has to be replaced.
        StartVoice(t);
    }
}

void AudioSource::SetVolume(float v) {
    // NaN and infinity become silence here, whereas the listener's volume turns them into 1.
    volume_ = std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f;
    ApplyVolume();
}

void AudioSource::SetMute(bool m) {
    mute_ = m;
    ApplyVolume();
}

float AudioSource::EffectiveVolume() const { return mute_ ? 0.f : volume_ * AudioListener::GetVolume(); }

void AudioSource::ApplyVolume() {
    if (voice_ >= 0) AudioSystem::Get().Backend().SetVolume(voice_, EffectiveVolume());
}

double AudioSource::Length() const {
    AudioClip* c = clip_.Get();
    return c ? c->GetLengthExact() : 0;
}

double AudioSource::Elapsed() const {
    switch (state_) {
        case State::Playing: return Time::unscaledTime() - startedAt_;
        case State::Paused: return pausedElapsed_;
        default: return pausedElapsed_;  // a seek made while stopped
    }
}

bool AudioSource::Finished() const {
    if (state_ != State::Playing) return false;
    if (!clip_) return true;
    // Frame steps may add up to 0.4999999 for a 0.5 s clip, and the slack lets that count as the
    // end. A clip of length 0 is finished at once.
    return !loop_ && Elapsed() >= Length() - kEndSlack;
}

bool AudioSource::IsPlaying() const { return state_ == State::Playing && clip_ && !Finished(); }

float AudioSource::GetTime() const {
    // Between the end of the sound and the next Upkeep the state is still Playing; this already
    // gives the 0 that Stop will leave.
    if (state_ != State::Stopped && Finished()) return 0;
    double e = std::max(0.0, Elapsed());
    double len = Length();
    if (len <= 0) return 0;
    if (loop_ && state_ != State::Stopped) e = std::fmod(e, len);
    return static_cast<float>(std::min(e, len));
}

void AudioSource::SetTime(float seconds) {
    double len = Length();
    double t = std::isfinite(seconds) ? std::clamp(static_cast<double>(seconds), 0.0, len) : 0.0;
    switch (state_) {
        case State::Playing:
            startedAt_ = Time::unscaledTime() - t;
            StartVoice(t);
            break;
        case State::Paused:
            pausedElapsed_ = t;
            // The paused voice stands at the old position. Dropping it makes UnPause start a fresh
            // one at the new offset.
            StopVoice();
            break;
        case State::Stopped:
            pausedElapsed_ = t;
            break;
    }
}

void AudioSource::Play() {
    if (!clip_) return;
    // Only a seek made while stopped is honoured; Play on a playing or paused source starts again
    // from 0.
    double offset = state_ == State::Stopped ? pausedElapsed_ : 0;
    state_ = State::Playing;
    // Moving the start back makes Elapsed count from the offset: at time 10 with offset 2 it is 8,
    // so Elapsed gives 2.
    startedAt_ = Time::unscaledTime() - offset;
    pausedElapsed_ = 0;
    StartVoice(offset);
}

void AudioSource::Stop() {
    StopVoice();
    state_ = State::Stopped;
    pausedElapsed_ = 0;
}

void AudioSource::Pause() {
    if (!IsPlaying()) return;
    pausedElapsed_ = Elapsed();
    state_ = State::Paused;
    if (voice_ >= 0) AudioSystem::Get().Backend().Pause(voice_);
}

void AudioSource::UnPause() {
    if (state_ != State::Paused) return;
    state_ = State::Playing;
    startedAt_ = Time::unscaledTime() - pausedElapsed_;
    if (voice_ >= 0) AudioSystem::Get().Backend().Resume(voice_);
    else StartVoice(pausedElapsed_);
    pausedElapsed_ = 0;
}

void AudioSource::StartVoice(double offset) {
    StopVoice();
    AudioClip* c = clip_.Get();
    if (!c) return;
    AudioBackend& b = AudioSystem::Get().Backend();
    voice_ = b.Start(*c, loop_, EffectiveVolume(), offset);
    // Read after Start, because the backend may decode the clip there and store the result. The
    // shared pointer keeps that data alive for the voice even if the clip goes away.
    playing_ = c->BackendData();
}

void AudioSource::StopVoice() {
    if (voice_ >= 0) AudioSystem::Get().Backend().Stop(voice_);
    voice_ = -1;
    // Let go only after the backend has stopped the voice, which may be reading this data until
    // then.
    playing_.reset();
}

void AudioSource::Upkeep() {
    if (state_ != State::Playing) return;
    if (!clip_) {
        Stop();
        return;
    }
    if (Finished()) Stop();
}

// Leaves the state and times alone, unlike Stop, so ReattachVoice can pick up the same position on
// another backend.
void AudioSource::DetachVoice() {
    if (voice_ >= 0) AudioSystem::Get().Backend().Stop(voice_);
    voice_ = -1;
    playing_.reset();
}

void AudioSource::ReattachVoice() {
    // A paused source gets no voice here; UnPause finds voice_ at -1 and starts one.
    if (state_ == State::Playing && IsPlaying()) StartVoice(GetTime());
}

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
    t.Base<Component>()
        .Property("clip", &AudioSource::GetClip, &AudioSource::SetClip, true)
        .Property("loop", &AudioSource::GetLoop, &AudioSource::SetLoop, true)
        .Property("volume", &AudioSource::GetVolume, &AudioSource::SetVolume, true)
        .Property("mute", &AudioSource::GetMute, &AudioSource::SetMute, true)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Property("isPlaying", &AudioSource::IsPlaying)
        .Property("time", &AudioSource::GetTime, &AudioSource::SetTime)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause);
}

}  // namespace engine

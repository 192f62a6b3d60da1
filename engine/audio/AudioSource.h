#pragma once
// A sound source on a node: one clip, played once or looping, with volume and mute. Its state
// and time follow the engine clock (unscaled time, so pausing the game's time scale does not
// stop sounds): a clip of 0.5 s started at t stops being played at exactly t + 0.5 on the
// silent backend and on the real one alike.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

template <class T>
class TypeBuilder;
class AudioClip;

class AudioSource : public Component {
    SPROUT_OBJECT(AudioSource, Component)
public:
    ~AudioSource() override;

    AudioClip* GetClip() const { return clip_.Get(); }
    // Changing the clip stops the current sound.
    void SetClip(AudioClip* clip);
    // Keeps a clip made on the fly alive as long as the source uses it.
    void SetClipOwned(std::shared_ptr<AudioClip> clip);
    bool GetLoop() const { return loop_; }
    void SetLoop(bool loop);
    float GetVolume() const { return volume_; }
    void SetVolume(float v);  // clamped to 0..1
    bool GetMute() const { return mute_; }
    void SetMute(bool m);
    bool playOnAwake = true;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool IsPlaying() const;
    bool IsPaused() const { return state_ == State::Paused; }
    // Seconds into the clip (wrapped for a loop); setting it seeks.
    float GetTime() const;
    void SetTime(float seconds);

    // The audio system calls these.
    void Upkeep();
    void ApplyVolume();
    void DetachVoice();
    void ReattachVoice();

    static void Reflect(TypeBuilder<AudioSource>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    enum class State { Stopped, Playing, Paused };
    double Elapsed() const;
    double Length() const;
    bool Finished() const;
    void StartVoice(double offset);
    void StopVoice();
    float EffectiveVolume() const;

    Ref<AudioClip> clip_;
    std::shared_ptr<AudioClip> owned_;
    std::shared_ptr<void> playing_;  // the clip's decoded form, kept while a voice uses it
    bool loop_ = false;
    float volume_ = 1;
    bool mute_ = false;
    State state_ = State::Stopped;
    double startedAt_ = 0;  // unscaled time at which time 0 of the clip played
    double pausedElapsed_ = 0;
    int voice_ = -1;
    bool registered_ = false;
};

}  // namespace engine

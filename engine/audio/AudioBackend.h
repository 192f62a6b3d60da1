#pragma once
// Where sound goes. Sources keep their own playing state and time on the engine clock; a
// backend only makes (or does not make) the sound, so both backends behave the same to callers.
#include <memory>
#include <string>

namespace engine {

class AudioClip;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;
    // Starts `clip` `offset` seconds in; returns a voice handle (>= 0) or -1 when it cannot play.
    virtual int Start(AudioClip& clip, bool loop, float volume, double offset) = 0;
    virtual void Stop(int voice) = 0;
    virtual void Pause(int voice) = 0;
    virtual void Resume(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;  // 0..1, mute and listener included
};

enum class AudioBackendKind { Auto, Sdl, Silent };

// The sound card through SDL2_mixer; nullptr when no audio device opens.
std::unique_ptr<AudioBackend> CreateSdlAudioBackend(std::string* error);
std::unique_ptr<AudioBackend> CreateSilentAudioBackend();

}  // namespace engine

// The backend of headless runs and tests: every call succeeds and makes no sound. Playing
// state and time live in the sources on the engine clock, exactly as with the real backend.
#include "engine/audio/AudioBackend.h"

namespace engine {
namespace {

class SilentAudioBackend : public AudioBackend {
public:
    const char* Name() const override { return "silent"; }
    int Start(AudioClip&, bool, float, double) override { return next_++ & 0x3FFFFFFF; }
    void Stop(int) override {}
    void Pause(int) override {}
    void Resume(int) override {}
    void SetVolume(int, float) override {}

private:
    int next_ = 0;
};

}  // namespace

std::unique_ptr<AudioBackend> CreateSilentAudioBackend() { return std::make_unique<SilentAudioBackend>(); }

}  // namespace engine

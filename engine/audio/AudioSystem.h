#pragma once
// The audio backend chosen at start-up and the per-frame upkeep of the sources (a source whose
// clip has played to its end stops; a source whose clip was freed stops). Sources keep their
// playing state and time on the engine clock (unscaled time), whatever the backend.
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/World.h"

namespace engine {

class AudioSource;

class AudioSystem : public FrameSystem {
public:
    static AudioSystem& Get();
    // Chooses the backend (Auto: the sound card when it opens, else silent) and runs the
    // upkeep in `world`'s Animation phase. Call once per world at start-up.
    static void Install(World& world, AudioBackendKind kind = AudioBackendKind::Silent);

    AudioBackend& Backend();
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    void RunPhase(FramePhase phase) override;

    void Add(AudioSource* s);
    void Remove(AudioSource* s);
    // Volume changes of the listener apply to every source.
    void RefreshVolumes();

private:
    AudioSystem();
    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> sources_;
};

}  // namespace engine

/*
 * Holds the one backend and the list of enabled sources, and ties both to the frame. Sources add
 * and remove themselves, and in the Animation phase each listed source gets the chance to end a
 * sound that has run out. A backend swap takes the voices off the old backend before it is
 * destroyed, then starts them on the new one.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

namespace engine {

AudioSystem& AudioSystem::Get() {
    // Never deleted, so a source destroyed late during exit can still reach it.
    static AudioSystem* instance = new AudioSystem();
    return *instance;
}

// Starting silent means Backend() has an object to return even before Install.
AudioSystem::AudioSystem() : backend_(CreateSilentAudioBackend()) {}

void AudioSystem::Install(World& world, AudioBackendKind kind) {
    AudioSystem& a = Get();
    if (kind != AudioBackendKind::Silent) {
        std::string error;
        auto sdl = CreateSdlAudioBackend(&error);
        if (sdl) {
            a.SetBackend(std::move(sdl));
        } else {
            Log::Warning("audio: no sound device (" + error + "); playing silently");
            a.SetBackend(CreateSilentAudioBackend());
        }
    } else if (std::string(a.Backend().Name()) != "silent") {
        a.SetBackend(CreateSilentAudioBackend());
    }
    world.RemoveSystem(&a);
    world.AddSystem(&a, AnimationSlot::Audio);
}

AudioBackend& AudioSystem::Backend() { return *backend_; }

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) return;
    // Sources playing on the old backend go on, on the new one, from where they are.
    for (AudioSource* s : sources_) s->DetachVoice();
    backend_ = std::move(backend);
    for (AudioSource* s : sources_) s->ReattachVoice();
}

void AudioSystem::RunPhase(FramePhase phase) {
    if (phase != FramePhase::Animation) return;
    for (size_t i = 0; i < sources_.size(); ++i) sources_[i]->Upkeep();
}

void AudioSystem::Add(AudioSource* s) {
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void AudioSystem::Remove(AudioSource* s) { std::erase(sources_, s); }

void AudioSystem::RefreshVolumes() {
    for (AudioSource* s : sources_) s->ApplyVolume();
}

}  // namespace engine

/*
 * Keeps the enabled listeners in the order they were enabled, next to one volume that all of them
 * share. The front of the list is the listener in use, so when it is disabled the next in line
 * takes over. The volume stands apart from the list and can be set with no listener present.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {
namespace {
float g_volume = 1;
std::vector<AudioListener*>& Listeners() {
    static std::vector<AudioListener*> list;
    return list;
}
}  // namespace

float AudioListener::GetVolume() { return g_volume; }
void AudioListener::SetVolume(float v) {
    // NaN and infinity become full volume, while 1.5 becomes 1 and -2 becomes 0.
    g_volume = std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 1.f;
    AudioSystem::Get().RefreshVolumes();
}

AudioListener* AudioListener::Current() { return Listeners().empty() ? nullptr : Listeners().front(); }

void AudioListener::OnEnable() {
    auto& l = Listeners();
    if (!l.empty()) Log::Warning("there are " + std::to_string(l.size() + 1) + " audio listeners; the first one is used");
    l.push_back(this);
}

void AudioListener::OnDisable() { std::erase(Listeners(), this); }

void AudioListener::Reflect(TypeBuilder<AudioListener>& t) {
    t.Base<Component>()
        .StaticProperty("volume", [] { return GetVolume(); }, [](float v) { SetVolume(v); });
}

}  // namespace engine

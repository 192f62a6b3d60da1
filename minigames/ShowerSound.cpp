/*
 * Passes a play or stop call on to the audio service, or does nothing when there is no instance.
 */
#include "minigames/ShowerSound.h"

#include "services/AudioManager.h"

void ShowerSound::ToAudioManager(const Call& c) {
    AudioManager* audio = AudioManager::Instance();
    if (!audio) return;
    if (c.play) {
        audio->PlaySoundEff2D(c.pack, c.name, true, {}, 1, c.channel);
        return;
    }
    // The stop key joins pack and name without a separator, after removing one trailing slash:
    // "a/b/" and "c" give "a/bc".
    std::string pack = c.pack;
    if (!pack.empty() && pack.back() == '/') pack.pop_back();
    audio->StopSoundEff(pack + c.name);
}

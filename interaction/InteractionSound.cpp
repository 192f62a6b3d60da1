/*
 * Counts each requested effect and then hands it to the installed player or, when there is none,
 * to the audio service; count and player share one function-local static.
 */
#include "interaction/InteractionSound.h"

#include "services/AudioManager.h"

namespace {
struct InteractionSoundState {
    InteractionSound::Player player;
    int played = 0;
};
InteractionSoundState& InteractionSoundGlobals() {
    static InteractionSoundState s;
    return s;
}
}  // namespace

void InteractionSound::Install(Player player) { InteractionSoundGlobals().player = std::move(player); }

void InteractionSound::PlaySoundEff2D(const std::string& name, const std::string& pack) {
    auto& s = InteractionSoundGlobals();
    ++s.played;
    if (s.player)
        s.player(name, pack);
    else
        AudioManager::Instance()->PlaySoundEff2D(pack, name, false, ActionEx(), 1, -1);
}

int InteractionSound::PlayedCount() { return InteractionSoundGlobals().played; }

// Drops the installed player together with the count, so later effects go to the audio service
// again.
void InteractionSound::ResetForTests() { InteractionSoundGlobals() = {}; }

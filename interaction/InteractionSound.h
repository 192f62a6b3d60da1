#pragma once
// The feedback sounds of the interaction components (the tap of a pressed item): effects of the
// audio service (AudioManager.PlaySoundEff2D: not looping, volume 1, any channel). Every effect
// asked for is counted, so headless runs and tests can see what played; a player installed here
// (tests) takes the effects instead of the audio service.
#include <functional>
#include <string>

class InteractionSound {
public:
    using Player = std::function<void(const std::string& name, const std::string& pack)>;
    static void Install(Player player);
    static void PlaySoundEff2D(const std::string& name, const std::string& pack);
    // Effects asked for since the process started (or the last reset).
    static int PlayedCount();
    static void ResetForTests();
};

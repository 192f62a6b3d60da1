#pragma once
// The feedback sounds of the interaction components (the tap of a pressed item). The audio
// service installs the player; until one is installed the effects are counted and not heard,
// so headless runs and tests see what would have played.
#include <functional>
#include <string>

class InteractionSound {
public:
    // (effect name, bundle); not looping, volume 1, any channel.
    using Player = std::function<void(const std::string& name, const std::string& pack)>;
    static void Install(Player player);
    static void PlaySoundEff2D(const std::string& name, const std::string& pack);
    // Effects asked for since the process started (or the last reset).
    static int PlayedCount();
    static void ResetForTests();
};

#pragma once
// Where mix-sound clips send their sounds: by default the Lua function `PlayMixSound(pack,
// file)` of the shared script environment (scripts compose mix sounds), nothing when that
// environment does not exist or defines no such function. The audio manager may install
// itself instead (its PlayMixSound does the same call).
#include <functional>
#include <string>

class MixSoundRoute {
public:
    using Sink = std::function<void(const std::string& pack, const std::string& file)>;
    static void Play(const std::string& pack, const std::string& file);
    // nullptr restores the default route.
    static void Install(Sink sink);

private:
    static Sink& Slot();
};

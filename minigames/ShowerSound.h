#pragma once
// The looping water sound of the shower game: an effect of a sound pack, looping, volume 1, on
// fixed channel 1 of the audio service (a voice channel, so the music is lowered meanwhile).
// The last calls are kept, and a test may install its own player instead of the service.
#include <functional>
#include <string>
#include <vector>

class ShowerSound {
public:
    struct Call {
        bool play;  // false: stop
        std::string pack, name;
        int channel;
    };
    static constexpr int kChannel = 1;
    using Player = std::function<void(const Call& call)>;

    static void Install(Player player) { Slot() = std::move(player); }
    static void Play(const std::string& pack, const std::string& name) { Send({true, pack, name, kChannel}); }
    static void Stop(const std::string& pack, const std::string& name) { Send({false, pack, name, kChannel}); }
    static const std::vector<Call>& Calls() { return Log(); }
    static void ResetForTests() {
        Log().clear();
        Slot() = nullptr;
    }

private:
    static void Send(const Call& c) {
        Log().push_back(c);
        if (Log().size() > 64) Log().erase(Log().begin());
        if (Slot()) Slot()(c);
        else ToAudioManager(c);
    }
    static void ToAudioManager(const Call& c);
    static Player& Slot() {
        static Player p;
        return p;
    }
    static std::vector<Call>& Log() {
        static std::vector<Call> calls;
        return calls;
    }
};

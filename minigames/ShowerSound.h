#pragma once
// The looping water sound of the shower game. The audio service installs the player (effect
// of a sound pack, looping, volume 1, on a fixed channel); until one is installed the calls are
// only recorded, so headless runs and tests see what would have played.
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
    }
    static Player& Slot() {
        static Player p;
        return p;
    }
    static std::vector<Call>& Log() {
        static std::vector<Call> calls;
        return calls;
    }
};

/*
 * Sends a sound request to the installed sink or, without one, to a Lua function looked up on each
 * call, so a script may define or replace it later.
 */
#include "presentation/MixSoundRoute.h"

#include "boot/RunEnv.h"
#include "engine/core/Log.h"
#include "engine/lua/LuaEnv.h"
#include "engine/lua/LuaError.h"

MixSoundRoute::Sink& MixSoundRoute::Slot() {
    static Sink sink;
    return sink;
}

void MixSoundRoute::Install(Sink sink) { Slot() = std::move(sink); }

void MixSoundRoute::Play(const std::string& pack, const std::string& file) {
    if (const Sink& sink = Slot()) {
        sink(pack, file);
        return;
    }
    if (!RunEnv::HasLuaEnv()) return;
    engine::Value fn = RunEnv::GetLuaEnv().Get("PlayMixSound");
    auto f = fn.AsFunction();
    if (!f) return;
    try {
        const engine::Value args[] = {engine::Value(pack), engine::Value(file)};
        f->Call(args);
    } catch (const engine::LuaError& e) {
        engine::Log::Error(std::string("PlayMixSound: ") + e.what());
    }
}

/*
 * Gathers the platform identity, the caller's text and the current time into one compact JSON
 * string.
 */
#include "online/AdjustEventParam.h"

#include <nlohmann/json.hpp>

#include "boot/Platform.h"
#include "boot/TimeEx.h"

std::string AdjustEventParam::ToJson() const {
    // Keeps insertion order; the plain json type would sort the keys and put Channel before
    // GameId.
    nlohmann::ordered_json j;
    j["GameId"] = GameId;
    j["Channel"] = Channel;
    j["Params"] = Params;
    j["Time"] = Time;
    return j.dump();
}

std::string AdjustEventParam::Json(const std::string& param) {
    AdjustEventParam p;
    p.GameId = Platform::GameId();
    p.Channel = Platform::Channel();
    p.Params = param;
    p.Time = TimeEx::NowMs();
    return p.ToJson();
}

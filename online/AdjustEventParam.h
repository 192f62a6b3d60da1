#pragma once
// The record the attribution SDK's events carry as their transaction id.
#include <cstdint>
#include <string>

struct AdjustEventParam {
    int32_t GameId = 0;
    std::string Channel;
    std::string Params;
    int64_t Time = 0;  // Unix milliseconds

    // One with Params = `param`, the platform's game id and channel and the current time, as JSON
    // with the keys in declared order.
    static std::string Json(const std::string& param);
    std::string ToJson() const;
};

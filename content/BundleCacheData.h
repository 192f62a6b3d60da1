#pragma once
// One bundle opened or requested through the bundle cache.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/assets/Bundle.h"
#include "engine/async/Promise.h"
#include "engine/core/Ref.h"

class BundleCacheData {
public:
    std::string Name;                        // bundle name (relative path)
    std::shared_ptr<engine::Bundle> Bundle;  // the opened bundle, or none
    // Assets taken from the bundle by asset name; an entry that was never set records a miss.
    std::unordered_map<std::string, engine::Ref<engine::Object>> Cache;
    engine::Promise<bool> Tcs;  // resolved with the outcome of the first load
    bool IsLoading = false;     // an asynchronous open or preload runs
    int32_t UnloadTime = 0;     // Unix seconds of the release mark; 0 when not marked
};

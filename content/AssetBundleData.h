#pragma once
// The bundle manager's record of one bundle queued in this run.
#include <cstdint>
#include <string>

#include "engine/async/Promise.h"

class AssetBundleData {
public:
    std::string SetName;       // the set that queued it
    std::string Name;          // bundle name (the relative path)
    std::string MD5;           // expected MD5 text from the remote version file
    int32_t Size = 0;          // expected size in bytes
    int32_t DownloadSize = 0;  // bytes counted as downloaded so far (progress)
    int32_t CheckTime = 0;     // Unix seconds of the last successful download; 0 when none
    int32_t Priority = 0;      // higher downloads first
    engine::Promise<bool> Tcs; // resolved once with the download's outcome
};

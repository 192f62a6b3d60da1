#pragma once
// Bundle downloads off the main thread. Each attempt runs as a blocking fetch on one of a few
// worker threads, so receiving, hashing (MD5 as the bytes arrive) and writing of up to five
// bundles go on in parallel while frames run; the main thread only starts attempts and reads
// their outcome. The attempts follow the content transport (WebRequestAsync): the HTTP settings'
// time-out, up to three attempts, the region switch before each and after each failure (403 and
// 404 end at once), its log lines, its profiler sample and one statistics record per download.
//
// Every body streams straight into its staged file from the first byte, hashed as it arrives,
// so a bundle of any size is fetched once. The time-out is a stall limit (no byte for the HTTP
// settings' time-out), not a cap on the whole transfer, so large bundles on slow links finish.
// A transfer that breaks keeps what arrived: the next attempt (or the next start) asks only for
// the rest with a Range request, and starts over when the server answers 200 instead of 206.
// A staged file that is already complete and matches the MD5 is used as it is; one that is
// larger than the bundle or does not match is removed first. A finished body is flushed to disk
// before the download completes, so the later move into place (HotfixCommit) never makes a torn
// bundle current.
#include <functional>
#include <optional>
#include <string>

#include "engine/async/Task.h"
#include "engine/net/HttpResponse.h"

class BundleFetcher {
public:
    static constexpr int kWorkers = 5;
    static constexpr int kAttempts = 3;

    // Downloads `uri` into the staged file `staged`, expected to end with `size` bytes of MD5
    // `md5` (any letter case). `progress` gets the downloaded fraction on the main thread.
    // Completes on the main thread with the successful response (the staged file's size and MD5,
    // which the caller checks), or nothing when every attempt failed.
    static engine::Task<std::optional<engine::HttpResponse>> Get(std::string uri, std::string staged, int64_t size,
                                                                 std::string md5, std::function<void(float)> progress);
    // Whether `staged` already holds the whole bundle: true when its size and MD5 match. A file
    // that is larger or does not match is removed. Blocking (reads the file).
    static bool ReuseStaged(const std::string& staged, int64_t size, const std::string& md5);
};

#pragma once
// Bundle downloads off the main thread. Each attempt runs as a blocking fetch on one of a few
// worker threads, so receiving, hashing (MD5 as the bytes arrive) and writing of up to five
// bundles go on in parallel while frames run; the main thread only starts attempts and reads
// their outcome. The attempts follow the content transport (WebRequestAsync): the HTTP settings'
// time-out, up to three attempts, the region switch before each and after each failure (403 and
// 404 end at once), its log lines, its profiler sample and one statistics record per download.
//
// A body is written to its file only after it arrived whole, and is not flushed to disk one by
// one: the set is moved into place later as one step (HotfixCommit), so a killed process never
// leaves a half-written bundle in use; after a power cut the file system's ordering of data
// before renames applies, and a torn bundle fails the size check of the next start.
#include <functional>
#include <optional>
#include <string>

#include "engine/async/Task.h"
#include "engine/net/HttpResponse.h"

class BundleFetcher {
public:
    static constexpr int kWorkers = 5;
    static constexpr int kAttempts = 3;
    // Bodies up to this size are received into memory; larger ones stream into their file.
    static constexpr int64_t kInMemory = int64_t{16} << 20;

    // Downloads `uri` into `saveToFile` (replaced only by a complete body). `progress` gets the
    // downloaded fraction on the main thread. Completes on the main thread with the successful
    // response (its size and MD5), or nothing when every attempt failed.
    static engine::Task<std::optional<engine::HttpResponse>> Get(std::string uri, std::string saveToFile,
                                                                 std::function<void(float)> progress);
};

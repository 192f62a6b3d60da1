#pragma once
// Where the lower layers send their statistics records. The statistics service of the online
// layer installs itself here; until then records are dropped. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

class StatisticsSink {
public:
    virtual ~StatisticsSink() = default;
    // A content download: URL, last failure code (0 when none), body bytes, milliseconds.
    virtual void Resource(const std::string& name, int32_t code, int64_t size, int64_t time) {}
    virtual void Error(const std::string& type, const std::string& data) {}
    virtual void Exception(const std::string& info, const std::string& stackTrace) {}

    static StatisticsSink& Current();
    static void Install(std::shared_ptr<StatisticsSink> sink);  // nullptr: drop records
};

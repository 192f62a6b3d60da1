/*
 * Keeps the process-wide sink in a function-local static, so Current() has an object to return
 * even after Install(nullptr).
 */
#include "boot/StatisticsSink.h"

namespace {
std::shared_ptr<StatisticsSink>& SinkSlot() {
    static std::shared_ptr<StatisticsSink> sink = std::make_shared<StatisticsSink>();
    return sink;
}
}  // namespace

StatisticsSink& StatisticsSink::Current() { return *SinkSlot(); }
void StatisticsSink::Install(std::shared_ptr<StatisticsSink> sink) {
    SinkSlot() = sink ? std::move(sink) : std::make_shared<StatisticsSink>();
}

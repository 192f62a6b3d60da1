#include "boot/StatisticsSink.h"

namespace {
std::shared_ptr<StatisticsSink>& Slot() {
    static std::shared_ptr<StatisticsSink> sink = std::make_shared<StatisticsSink>();
    return sink;
}
}  // namespace

StatisticsSink& StatisticsSink::Current() { return *Slot(); }
void StatisticsSink::Install(std::shared_ptr<StatisticsSink> sink) {
    Slot() = sink ? std::move(sink) : std::make_shared<StatisticsSink>();
}

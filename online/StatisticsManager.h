#pragma once
// The statistics service (persistent singleton). This first form records the events that the
// lower layers report (downloads, errors, exceptions) and logs them; sending them to the log
// service comes with the online layer. Install() connects it to StatisticsSink.
#include <cstdint>
#include <string>
#include <vector>

#include "boot/DDOLSingleton.h"

class StatisticsManager : public DDOLSingleton<StatisticsManager> {
    SPROUT_OBJECT(StatisticsManager, engine::Component)
public:
    struct Event {
        std::string name;   // "ResourceEvent", "ErrorEvent", "ExceptionEvent"
        std::string param;  // the event's fields as a JSON object, in declared order
    };

    void Resource(const std::string& name, int32_t code, int64_t size, int64_t time);
    void Error(const std::string& type, const std::string& data);
    // Reported once per stack trace until another exception comes between.
    void Exception(const std::string& info, const std::string& stackTrace);

    const std::vector<Event>& Events() const { return events; }

    // Routes StatisticsSink to the instance (created on first report, on the main thread).
    static void Install();
    static void Reflect(engine::TypeBuilder<StatisticsManager>& t);

private:
    void Record(const std::string& name, const std::string& param);
    std::string lastExceptionData;
    std::vector<Event> events;
};

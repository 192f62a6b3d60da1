#include "online/StatisticsManager.h"

#include <nlohmann/json.hpp>

#include "boot/Logger.h"
#include "boot/StatisticsSink.h"
#include "boot/util/StringHelper.h"
#include "engine/async/MainThread.h"
#include "engine/reflect/TypeRegistry.h"

namespace {

class Sink : public StatisticsSink {
public:
    template <class F>
    static void OnMain(F f) {
        if (engine::MainThread::IsMainThread())
            f();
        else
            engine::MainThread::Post(std::move(f));
    }
    void Resource(const std::string& name, int32_t code, int64_t size, int64_t time) override {
        OnMain([=] {
            if (auto* s = StatisticsManager::Instance()) s->Resource(name, code, size, time);
        });
    }
    void Error(const std::string& type, const std::string& data) override {
        OnMain([=] {
            if (auto* s = StatisticsManager::Instance()) s->Error(type, data);
        });
    }
    void Exception(const std::string& info, const std::string& stackTrace) override {
        OnMain([=] {
            if (auto* s = StatisticsManager::Instance()) s->Exception(info, stackTrace);
        });
    }
};

}  // namespace

void StatisticsManager::Install() { StatisticsSink::Install(std::make_shared<Sink>()); }

void StatisticsManager::Record(const std::string& name, const std::string& param) {
    events.push_back({name, param});
    // The log line lists the fields: "Name = value, " per field.
    std::string fields;
    auto j = nlohmann::ordered_json::parse(param);
    for (auto& [k, v] : j.items()) fields += StringHelper::Fmt("{0} = {1}, ", k, v.dump());
    Logger::Log<StatisticsManager>(name, fields);
}

void StatisticsManager::Resource(const std::string& name, int32_t code, int64_t size, int64_t time) {
    nlohmann::ordered_json j;
    j["Name"] = name;
    j["Code"] = code;
    j["Size"] = size;
    j["Time"] = time;
    j["Speed"] = time <= 0 ? int64_t{-1} : size / time;
    Record("ResourceEvent", j.dump());
}

void StatisticsManager::Error(const std::string& type, const std::string& data) {
    nlohmann::ordered_json j;
    j["Type"] = type;
    j["Data"] = data;
    Record("ErrorEvent", j.dump());
}

void StatisticsManager::Exception(const std::string& info, const std::string& stackTrace) {
    if (stackTrace == lastExceptionData) return;
    nlohmann::ordered_json j;
    j["Message"] = info;
    j["StackTrace"] = stackTrace;
    Record("ExceptionEvent", j.dump());
    lastExceptionData = stackTrace;
}

void StatisticsManager::Reflect(engine::TypeBuilder<StatisticsManager>& t) {
    t.Base<engine::Component>()
        .Method("Error", &StatisticsManager::Error)
        .Method("Exception", &StatisticsManager::Exception);
}

#pragma once
// The statistics service (persistent singleton). Every report is one HTTPS GET to the log
// service (StatisticsCfg) with the 16 common query keys, the event name and its parameter JSON;
// three attempts, then the event is dropped. Nothing is queued or stored, and sending never
// waits inside a frame. Also counts taps and reports time online every 60 s.
// Install() connects it to StatisticsSink so the lower layers' reports reach it.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "boot/DDOLSingleton.h"
#include "online/StatisticsEvents.h"

class StatisticsManager : public DDOLSingleton<StatisticsManager> {
    SPROUT_OBJECT(StatisticsManager, engine::Component)
public:
    using Json = nlohmann::ordered_json;
    static constexpr int32_t OnlineTimer = 60;

    std::map<std::string, int32_t> sceneEnterTime;
    std::map<std::string, int32_t> sceneClickedTimes;
    int32_t globalClickedCount = 0;
    std::string lastExceptionData;

    // Reports.
    void Error(const std::string& type, const std::string& data);
    void RegisterUser(int32_t uid);
    void GuestCreate(const std::string& guestUid);
    void Login(int32_t code);
    void Logout();
    void Online(int32_t time);
    // Reported once per stack trace until another exception comes between.
    void Exception(const std::string& info, const std::string& stackTrace);
    void ApiCall(const std::string& api, int32_t cmd, int32_t code, int32_t time);
    // Speed = size / time (bytes per millisecond), -1 when time <= 0.
    void Resource(const std::string& name, int32_t code, int64_t size, int64_t time);
    void TakeRest(int32_t daysTimes);
    void SceneEnter(const std::string& sceneName, SceneType type);
    void SceneLeave(const std::string& sceneName, int32_t progress, SceneType type);
    void SceneStepEnter(const std::string& sceneName, const std::string& sceneStepName, SceneType type);
    void SceneStepLeave(const std::string& sceneName, const std::string& sceneStepName, int32_t progress, SceneType type);

    // Any event: `param` is JSON text describing an object (nothing: "{}"). Text that is not JSON
    // throws; text that parses to null is dropped.
    void SendEvent(const std::string& eventName, const std::optional<std::string>& param);
    void SendEvent(const std::string& eventName, const Json& param);
    void SendEvent(const StatisticsEvent& evt) { SendEvent(evt.Name(), evt.ToJson()); }
    // The event URL; logs the parameter's fields.
    std::string BuildEvent(const std::string& eventName, const Json& param);
    // Sends `uri` with up to three attempts (asynchronous; returns at once).
    void Send(const std::string& uri);

    static std::string SceneKey(const std::string& sceneName, const std::string& sceneStepName);
    int32_t OnSceneEnter(const std::string& sceneName, const std::string& sceneStepName);
    int32_t ComputeSceneUseTime(const std::string& sceneName, const std::string& sceneStepName) const;
    int32_t ComputeSceneClickedTimes(const std::string& sceneName, const std::string& sceneStepName) const;

    // The URL for logs: the values of "open_id" and "device_id" removed.
    static std::string Redacted(const std::string& uri);
    // "yyyy-MM-dd HH:mm:ss:fff" of local time for `unixMs`.
    static std::string DateTimeText(int64_t unixMs);

    // What was reported, in order (name and parameter JSON), for tools and tests.
    struct Event {
        std::string name;
        std::string param;
    };
    const std::vector<Event>& Events() const { return events; }

    // Routes StatisticsSink to the instance (created on first report, on the main thread).
    static void Install();
    static void Reflect(engine::TypeBuilder<StatisticsManager>& t);

protected:
    void OnStart() override;
    void OnTick() override;
    void OnDestroy() override;

private:
    void SendAttempt(std::string uri, int attemptsLeft);
    std::vector<Event> events;
    static constexpr size_t kKeptEvents = 256;
};

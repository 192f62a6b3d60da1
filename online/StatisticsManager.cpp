/*
 * Turns each game event into a GET request to the log service. A report method fills an event
 * struct and passes it to SendEvent, which records the name and JSON text in `events`, has
 * BuildEvent log the fields and form the URL, then hands that to Send. SendAttempt issues the
 * request, and its completion callback starts the next attempt after a failure. Scene durations
 * and click counts are differences from snapshots stored under SceneKey, so an enter report has to
 * come before its leave report. The maps, the counter and the list have no lock, so reports have
 * to be made on the main thread.
 */
#include "online/StatisticsManager.h"

#include <ctime>

#include "boot/Logger.h"
#include "boot/Platform.h"
#include "boot/StatisticsSink.h"
#include "boot/TimeEx.h"
#include "boot/util/StringHelper.h"
#include "content/ApiServer.h"
#include "engine/async/MainThread.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/net/HttpClient.h"
#include "engine/reflect/TypeRegistry.h"
#include "online/Api.h"
#include "online/DeviceFacts.h"
#include "online/StatisticsCfg.h"
#include "online/UrlEscape.h"
#include "services/Timer.h"

namespace {

// Bridges StatisticsSink to the manager. The instance is looked up inside the lambda, so that
// happens on the main thread too, and a report is dropped when there is no instance.
class ManagerSink : public StatisticsSink {
public:
    // On the main thread `f` runs before this returns; from another thread it is posted and the
    // caller does not wait for it.
    template <class F>
    static void OnMain(F f) {
        if (engine::MainThread::IsMainThread())
            f();
        else
            engine::MainThread::Post(std::move(f));
    }
    void Resource(const std::string& name, int32_t code, int64_t size, int64_t time) override {
        // Captures by copy because a posted lambda can run after the caller's strings are gone.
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

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

// Whole seconds, with the fraction cut off before any subtraction: entering at 5.9 and leaving at
// 9.1 counts as 9 - 5 = 4.
int32_t GameSeconds() { return static_cast<int32_t>(engine::Time::time()); }

}  // namespace

void StatisticsManager::Install() { StatisticsSink::Install(std::make_shared<ManagerSink>()); }

// ---- reports ----

void StatisticsManager::Error(const std::string& type, const std::string& data) {
    ErrorEvent e;
    e.Type = type;
    e.Data = data;
    SendEvent(e);
}

void StatisticsManager::RegisterUser(int32_t uid) {
    RegisterUserEvent e;
    e.UID = uid;
    e.DeviceName = DeviceFacts::DeviceName();
    e.DeviceModel = DeviceFacts::DeviceModel();
    e.DeviceType = DeviceFacts::DeviceType();
    e.SystemMemorySize = DeviceFacts::SystemMemoryMB();
    SendEvent(e);
}

void StatisticsManager::GuestCreate(const std::string& guestUid) {
    GuestCreateEvent e;
    e.GuestUID = guestUid;
    SendEvent(e);
}

void StatisticsManager::Login(int32_t code) {
    LoginEvent e;
    e.Code = code;
    SendEvent(e);
}

void StatisticsManager::Logout() { SendEvent(LogoutEvent{}); }

void StatisticsManager::Online(int32_t time) {
    OnlineEvent e;
    e.Time = time;
    SendEvent(e);
}

void StatisticsManager::Exception(const std::string& info, const std::string& stackTrace) {
    // Only the stack trace is compared, so a new message with the same trace is dropped as well.
    // Traces A, A, B, A give three events. The remembered trace starts out empty, so an empty
    // trace counts as a repeat until another one has been reported.
    if (stackTrace == lastExceptionData) return;
    ExceptionEvent e;
    e.Message = info;
    e.StackTrace = stackTrace;
    SendEvent(e);
    // Stored after SendEvent returns, so a trace whose event throws on the way is not taken as
    // reported.
    lastExceptionData = stackTrace;
}

void StatisticsManager::ApiCall(const std::string& api, int32_t cmd, int32_t code, int32_t time) {
    ApiCallEvent e;
    e.ApiName = api;
    e.Cmd = cmd;
    e.ApiCode = code;
    e.Time = time;
    SendEvent(e);
}

void StatisticsManager::Resource(const std::string& name, int32_t code, int64_t size, int64_t time) {
    ResourceEvent e;
    e.Name_ = name;
    e.Code = code;
    e.Size = size;
    e.Time = time;
    // The division is in whole numbers: 2048 bytes in 100 ms give 20, and 500 bytes in 1000 ms
    // give 0. The -1 keeps "no usable time" apart from such a slow transfer.
    e.Speed = time <= 0 ? int64_t{-1} : size / time;
    SendEvent(e);
}

void StatisticsManager::TakeRest(int32_t daysTimes) {
    TakeRestEvent e;
    e.Times = daysTimes;
    SendEvent(e);
}

void StatisticsManager::SceneEnter(const std::string& sceneName, SceneType type) {
    SceneEnterEvent e;
    e.Type = type;
    e.SceneName = sceneName;
    // Besides returning the time, this call stores the snapshots that SceneLeave measures from.
    // The empty step name selects the entry of the scene itself.
    e.EnterTime = OnSceneEnter(sceneName, "");
    SendEvent(e);
}

void StatisticsManager::SceneLeave(const std::string& sceneName, int32_t progress, SceneType type) {
    SceneLeaveEvent e;
    e.Type = type;
    e.SceneName = sceneName;
    // Reading does not remove the entry, so a second leave without a new enter measures from the
    // same start.
    e.UseTime = ComputeSceneUseTime(sceneName, "");
    e.Progress = progress;
    e.ClickedCount = ComputeSceneClickedTimes(sceneName, "");
    SendEvent(e);
}

void StatisticsManager::SceneStepEnter(const std::string& sceneName, const std::string& sceneStepName, SceneType type) {
    SceneStepEnterEvent e;
    e.Type = type;
    e.SceneName = sceneName;
    e.StepName = sceneStepName;
    // The step has its own entry, so it is timed alongside its scene without disturbing the
    // scene's start.
    e.EnterTime = OnSceneEnter(sceneName, sceneStepName);
    SendEvent(e);
}

void StatisticsManager::SceneStepLeave(const std::string& sceneName, const std::string& sceneStepName, int32_t progress,
                                       SceneType type) {
    SceneStepLeaveEvent e;
    e.Type = type;
    e.SceneName = sceneName;
    e.StepName = sceneStepName;
    e.UseTime = ComputeSceneUseTime(sceneName, sceneStepName);
    e.Progress = progress;
    e.ClickedCount = ComputeSceneClickedTimes(sceneName, sceneStepName);
    SendEvent(e);
}

// ---- scene timing ----

std::string StatisticsManager::SceneKey(const std::string& sceneName, const std::string& sceneStepName) {
    // "Map" with step "2" gives "Map_2"; with no step the key is just "Map". Enter and leave have
    // to pass the same names to meet at the same entry.
    return sceneStepName.empty() ? sceneName : sceneName + "_" + sceneStepName;
}

int32_t StatisticsManager::OnSceneEnter(const std::string& sceneName, const std::string& sceneStepName) {
    const std::string key = SceneKey(sceneName, sceneStepName);
    const int32_t now = GameSeconds();
    // Entering again overwrites both snapshots, which restarts the time and the click count
    // together.
    sceneEnterTime[key] = now;
    sceneClickedTimes[key] = globalClickedCount;
    return now;
}

int32_t StatisticsManager::ComputeSceneUseTime(const std::string& sceneName, const std::string& sceneStepName) const {
    auto it = sceneEnterTime.find(SceneKey(sceneName, sceneStepName));
    // Entered at second 100 and left at 145 gives 45. A scene that was not entered reports 0.
    return it == sceneEnterTime.end() ? 0 : GameSeconds() - it->second;
}

int32_t StatisticsManager::ComputeSceneClickedTimes(const std::string& sceneName, const std::string& sceneStepName) const {
    auto it = sceneClickedTimes.find(SceneKey(sceneName, sceneStepName));
    // The counter runs across all scenes, so the clicks of one scene are a difference: 7 on entry
    // and 12 now give 5.
    return it == sceneClickedTimes.end() ? 0 : globalClickedCount - it->second;
}

// ---- sending ----

void StatisticsManager::SendEvent(const std::string& eventName, const std::optional<std::string>& param) {
    // Not JSON: the parse error reaches the caller.
    Json j = Json::parse(param.value_or("{}"));
    if (j.is_null()) return;
    SendEvent(eventName, j);
}

void StatisticsManager::SendEvent(const std::string& eventName, const Json& param) {
    if (param.is_null()) return;
    // Recorded before the URL is built, so Events() also shows events that are not sent because no
    // address is configured.
    events.push_back({eventName, param.dump()});
    // Drops the oldest half in one go, because erasing at the front of a vector moves all that
    // remain. The 257th event removes 128 and leaves 129, so the list holds at most 256 between
    // calls.
    if (events.size() > kKeptEvents) events.erase(events.begin(), events.begin() + kKeptEvents / 2);
    std::string url = BuildEvent(eventName, param);
    if (!url.empty()) Send(url);
}

std::string StatisticsManager::DateTimeText(int64_t unixMs) {
    std::time_t secs = static_cast<std::time_t>(unixMs / 1000);
    std::tm local{};
    // localtime_r fills the caller's struct instead of a buffer shared between calls.
    localtime_r(&secs, &local);
    char buf[64];
    // tm_year counts from 1900 and tm_mon from 0, hence the additions. The milliseconds come from
    // the remainder that the division above cut off: 1500 gives second 1 and "500".
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d:%03d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(unixMs % 1000));
    return buf;
}

std::string StatisticsManager::BuildEvent(const std::string& eventName, const Json& param) {
    // For the log: "name = value, " per top-level field.
    std::string fields;
    // A parameter that is not an object is logged without fields. Values are dumped as JSON, so
    // strings keep their quotes: {"code":0,"name":"a"} is logged as `code = 0, name = "a", `.
    if (param.is_object())
        for (auto& [k, v] : param.items()) fields += StringHelper::Fmt("{0} = {1}, ", k, v.dump());
    Logger::Log<StatisticsManager>(eventName, fields);

    const std::string root = StatisticsCfg::URI();
    // With no address configured the event is still logged above, and the empty result tells
    // SendEvent to skip the request.
    if (root.empty()) return "";
    const std::string paramText = param.dump();
    // Keeps "&", "=" and the like inside a value from being read as the query's own separators.
    auto esc = [](const std::string& s) { return UrlEscape::Query(s); };
    std::string q = "APIVersion=0.6.0&";
    q += "game_id=" + std::to_string(Platform::GameId()) + "&";
    q += "channel=" + Platform::Channel() + "&";
    q += "login_type=" + std::to_string(static_cast<int32_t>(online::Api::LOGINTYPE)) + "&";
    q += "client_version=" + esc(Platform::ClientVersion()) + "&";
    q += "bundle_id=" + esc(Platform::BundleId()) + "&";
    q += "device_id=" + esc(Platform::DeviceId()) + "&";
    q += "platform=" + esc(Platform::AdjustTracker()) + "&";
    q += "country=" + esc(DeviceFacts::Country()) + "&";
    q += "language=" + esc(DeviceFacts::Language()) + "&";
    q += "service_region=" + ApiServer::ServiceRegion() + "&";
    // Local time as readable text, next to the numeric timestamp. The escape turns its space into
    // "+" and its colons into "%3a".
    q += "event_datetime=" + esc(DateTimeText(TimeEx::NowMs())) + "&";
    q += "event_timestamp=" + std::to_string(TimeEx::Now()) + "&";
    q += "uid=" + std::to_string(online::Api::UID) + "&";
    q += "open_id=" + esc(online::Api::OPENID) + "&";
    q += "event_name=" + esc(eventName) + "&";
    // Ends the query, so no "&" follows. The JSON text {"a":1} arrives as %7b%22a%22%3a1%7d.
    q += "event_paramter=" + esc(paramText);
    return root + "?" + q;
}

std::string StatisticsManager::Redacted(const std::string& uri) {
    std::string out = uri;
    for (const char* key : {"open_id=", "device_id="}) {
        // After an erase or a skip the search resumes one character further on, so the same
        // occurrence is not found twice and the loop ends.
        for (size_t pos = out.find(key); pos != std::string::npos; pos = out.find(key, pos + 1)) {
            // The key has to begin a query field; the same letters at the end of a longer key, as
            // in "my_open_id=", are passed over.
            if (pos > 0 && out[pos - 1] != '&' && out[pos - 1] != '?') continue;
            size_t start = pos + std::char_traits<char>::length(key);
            size_t end = out.find('&', start);
            // Removes the value up to the next "&" or the end of the text and keeps the key:
            // "?open_id=ab&uid=7" becomes "?open_id=&uid=7".
            out.erase(start, (end == std::string::npos ? out.size() : end) - start);
        }
    }
    return out;
}

void StatisticsManager::Send(const std::string& uri) { SendAttempt(uri, 3); }

// `uri` is taken by value and copied into the callback, because it is needed again for the log
// line and a retry after this call has returned.
void StatisticsManager::SendAttempt(std::string uri, int attemptsLeft) {
    engine::HttpRequest request;
    request.url = uri;
    request.timeoutSeconds = 10;
    engine::Ref<StatisticsManager> self(this);
    auto onDone = [self, uri, attemptsLeft](const engine::HttpResponse& r) {
        // The reply can arrive after the manager is gone; then it is ignored, with neither a log
        // line nor a retry.
        StatisticsManager* s = self.Get();
        if (!s) return;
        if (r.Ok()) {
            Logger::Log<StatisticsManager>("Send", "uri:" + Redacted(uri));
            return;
        }
        // Counts the attempts that remain after this failure. Starting from 3, the failures log
        // RetryTimes 2, 1 and 0, and the 0 ends the chain.
        int left = attemptsLeft - 1;
        Logger::Error<StatisticsManager>(
            "Send", StringHelper::Fmt("uri:{0}, isHttpError: {1}, isNetworkError: {2}, Error: {3}, RetryTimes:{4}",
                                      Redacted(uri), TrueFalse(r.IsHttpError()), TrueFalse(r.IsNetworkError()),
                                      r.errorText, left));
        // The next attempt starts straight from the callback, without a delay.
        if (left > 0) s->SendAttempt(uri, left);
    };
    // A request can fail with a response that is not Ok or through the error path. The second is
    // wrapped in a response marked as a network error, so both share the logging and the retry
    // count in onDone.
    engine::HttpClient::Get().Send(std::move(request)).Then(onDone, [onDone](const std::string& error) {
        engine::HttpResponse failed;
        failed.error = engine::HttpError::Network;
        failed.errorText = error;
        onDone(failed);
    });
}

// ---- component ----

void StatisticsManager::OnStart() {
    // Each firing reports the fixed interval of 60, not a running total. The task carries this
    // object as its value, and OnDestroy passes the same value to clear it.
    if (auto* timer = Timer::Instance())
        timer->AddTimerTask(static_cast<float>(OnlineTimer), ActionEx([self = engine::Ref<StatisticsManager>(this)](engine::Value) {
                                if (auto* s = self.Get()) s->Online(OnlineTimer);
                            }),
                            engine::Value(static_cast<engine::Object*>(this)), -1);
}

void StatisticsManager::OnTick() {
    // Adds at most one click per tick: touches are looked at only while no press has been found,
    // so two fingers landing in the same tick count once.
    bool pressed = engine::Input::GetMouseButtonDown(0);
    for (int i = 0; !pressed && i < engine::Input::TouchCount(); ++i)
        pressed = engine::Input::GetTouch(i).phase == engine::TouchPhase::Began;
    if (pressed) ++globalClickedCount;
}

void StatisticsManager::OnDestroy() {
    if (auto* timer = Timer::Peek()) timer->ClearAll(engine::Value(static_cast<engine::Object*>(this)));
}

void StatisticsManager::Reflect(engine::TypeBuilder<StatisticsManager>& t) {
    // Scripts pass scene types as plain integers, so the scene methods are bound through lambdas
    // that convert them.
    auto scene = [](int32_t type) { return static_cast<SceneType>(type); };
    t.Base<engine::Component>()
        .Field("globalClickedCount", &StatisticsManager::globalClickedCount)
        .Method("Error", &StatisticsManager::Error)
        .Method("Exception", &StatisticsManager::Exception)
        .Method("TakeRest", &StatisticsManager::TakeRest)
        .Method("SceneEnter", [scene](StatisticsManager* s, std::string name, int32_t type) { s->SceneEnter(name, scene(type)); })
        .Method("SceneLeave", [scene](StatisticsManager* s, std::string name, int32_t progress, int32_t type) {
            s->SceneLeave(name, progress, scene(type));
        })
        .Method("SceneStepEnter", [scene](StatisticsManager* s, std::string name, std::string step, int32_t type) {
            s->SceneStepEnter(name, step, scene(type));
        })
        .Method("SceneStepLeave",
                [scene](StatisticsManager* s, std::string name, std::string step, int32_t progress, int32_t type) {
                    s->SceneStepLeave(name, step, progress, scene(type));
                })
        .Method("SendEvent", [](StatisticsManager* s, std::string name, std::string param) {
            // The explicit optional picks the text overload; a bare string would convert to Json
            // just as well and make the call ambiguous. It holds a value even for an empty string,
            // which the parser rejects, so a script without fields passes "{}".
            s->SendEvent(name, std::optional<std::string>(param));
        })
        .StaticProperty("Instance", [] { return engine::Value(static_cast<engine::Object*>(StatisticsManager::Instance())); });
}

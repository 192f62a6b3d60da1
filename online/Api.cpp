/*
 * Carries a call from request to callback: CallApi posts it, Finish unpacks the response, and
 * Deliver reports the outcome to statistics and then to the caller. Messages in the same package
 * that answer another command go through OnEvent to the registered handlers. The session is static
 * state that Stamp copies into requests, so a change affects later calls but not those already
 * sent.
 */
#include "online/Api.h"

#include "boot/Logger.h"
#include "boot/Platform.h"
#include "boot/Profiler.h"
#include "boot/RunEnv.h"
#include "boot/util/StringHelper.h"
#include "content/ApiServer.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/lua/LuaEnv.h"
#include "engine/net/HttpClient.h"
#include "engine/reflect/TypeBuilder.h"
#include "online/StatisticsManager.h"
#include "online/UrlEscape.h"

namespace online {
namespace {

const char* Flag(bool b) { return b ? "True" : "False"; }

// A native hook replaces the script one entirely. A script error is caught and logged so that
// Finish can still deliver the rest of the package.
void RunSessionErrorHook() {
    if (Api::onSessionError) return Api::onSessionError();
    engine::LuaEnv* env = RunEnv::ScriptEnv();
    if (!env) return;
    try {
        env->DoString("OnSessionError()", "OnSessionError");
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("OnSessionError(): ") + e.what());
    }
}

}  // namespace

// Overwrites whatever the request held, so one built before a login still goes out with the
// session current at the call.
void Api::Stamp(RequestBase& request) {
    request.uid = UID;
    request.session = SESSION;
    request.gameid = Platform::GameId();
    request.channel = Platform::Channel();
    request.logintype = static_cast<int32_t>(LOGINTYPE);
    request.clientversion = Platform::ClientVersion();
}

// Clears only the values in memory: nothing is sent, pending calls go on and push handlers stay
// registered.
void Api::Logout() {
    LOGINTYPE = LoginType::Guest;
    UID = 0;
    OPENID.clear();
    SESSION.clear();
}

std::string Api::EncodeBody(const std::string& json) { return UrlEscape::Body("data=" + json); }

void Api::CallApi(const std::string& api, int32_t cmd, std::string data, RawCallback callback, double timeout) {
    const std::string cmdName = ApiCmdName(cmd);
    // Both completion branches below must call End with the same name to close this measurement.
    Profiler::Instance().Begin("CallApi", cmdName);
    const std::string uri = ApiServer::URI(api);
    // The body can carry a password and the session token: only the address is logged.
    Logger::Log<Api>("CallApi", "uri = <" + uri + ">");

    engine::HttpRequest request;
    request.method = engine::HttpMethod::Post;
    request.url = uri;
    request.body = EncodeBody(data);
    request.contentType = kContentType;
    // Zero or a negative timeout falls back to 15 seconds.
    request.timeoutSeconds = timeout > 0 ? timeout : 15;
    // The callbacks check this reference instead of using a bare this: if the component is gone,
    // the measurement still ends but no member is touched.
    engine::Ref<Api> self(this);
    engine::HttpClient::Get().Send(std::move(request)).Then(
        [self, api, cmd, cmdName, callback](engine::HttpResponse response) {
            int64_t duration = Profiler::Instance().End("CallApi", cmdName);
            if (Api* a = self.Get()) a->Finish(api, cmd, duration, callback, response);
        },
        [self, api, cmd, cmdName, callback](const std::string& error) {
            int64_t duration = Profiler::Instance().End("CallApi", cmdName);
            // A transport failure is dressed as a response, so Finish handles both outcomes on one
            // path.
            engine::HttpResponse failed;
            failed.error = engine::HttpError::Network;
            failed.errorText = error;
            if (Api* a = self.Get()) a->Finish(api, cmd, duration, callback, failed);
        });
}

// The code is reported before the typed wrapper from Decoding runs. If a body is valid JSON but
// does not fit the record, statistics get 0 while the caller gets Exception. A call without a
// callback is still counted.
void Api::Deliver(const std::string& api, int32_t cmd, int32_t code, int64_t duration, const Json* body,
                  const RawCallback& callback) {
    if (auto* stats = StatisticsManager::Instance()) stats->ApiCall(api, cmd, code, static_cast<int32_t>(duration));
    if (callback) callback(code, body);
}

void Api::Finish(const std::string& api, int32_t cmd, int64_t duration, const RawCallback& callback,
                 const engine::HttpResponse& response) {
    if (!response.Ok()) {
        Logger::Error<Api>("CallApi", StringHelper::Fmt("isHttpError: {0}, isNetworkError：{1}， err ：{2}",
                                                        Flag(response.IsHttpError()), Flag(response.IsNetworkError()),
                                                        response.errorText));
        return Deliver(api, cmd, static_cast<int32_t>(ApiCode::Error), duration, nullptr, callback);
    }
    std::optional<ApiPackage> package = ApiPackage::Parse(response.Text());
    if (!package) return Deliver(api, cmd, static_cast<int32_t>(ApiCode::Exception), duration, nullptr, callback);

    bool answered = false;
    // The smaller of the two counts limits the loop: Count 5 with three entries reads three, Count
    // 2 with three reads two. Testing for a positive Count first keeps a negative one from
    // becoming a huge size_t.
    const size_t count = package->Count > 0 ? std::min<size_t>(package->Count, package->Data.size()) : 0;
    for (size_t i = 0; i < count; ++i) {
        if (package->Data[i].empty()) continue;
        std::optional<ApiMessage> message = ApiMessage::Parse(package->Data[i]);
        if (!message) {
            // A message that does not decode cannot be matched to anyone; the caller still gets
            // one outcome below when no reply follows.
            Logger::Error<Api>("CallApi", StringHelper::Fmt("{0}: {1}", ApiCmdName(cmd), "undecodable message"));
            continue;
        }
        if (message->code != 0) {
            Logger::Error<Api>("CallApi", StringHelper::Fmt("{0}: {1}", ApiCmdName(cmd), message->code));
            // Runs for a session error on any message, pushed ones included, and before that
            // message is delivered.
            if (message->code == static_cast<int32_t>(ErrCode::SESSION)) RunSessionErrorHook();
        }
        // cmd is already the reply command: a request with command 100 is matched by 101. An error
        // reply also counts as an answer, so the fallback after the loop does not add a second
        // outcome.
        if (message->cmd == cmd) {
            answered = true;
            if (message->code != 0) {
                Deliver(api, cmd, message->code, duration, nullptr, callback);
                continue;
            }
            // A reply without fields may come with an empty body.
            Json body = message->body.empty() ? Json::object() : Json::parse(message->body, nullptr, false);
            // Parsing runs with exceptions off, so bad JSON shows up as a discarded value here.
            if (body.is_discarded())
                Deliver(api, cmd, static_cast<int32_t>(ApiCode::Exception), duration, nullptr, callback);
            else
                Deliver(api, cmd, 0, duration, &body, callback);
        } else {
            OnEvent(message->cmd, message->code, message->code == 0 ? std::optional<std::string>(message->body) : std::nullopt);
        }
    }
    // A package without a reply for this call must not leave the caller waiting.
    if (!answered) Deliver(api, cmd, static_cast<int32_t>(ApiCode::Exception), duration, nullptr, callback);
}

void Api::OnEvent(int32_t cmd, int32_t code, const std::optional<std::string>& data) {
    auto list = handlers.find(cmd);
    // AddHandler fills both maps and removal empties only the list, so a command whose handlers
    // were all removed passes this test and simply calls nobody.
    if (list == handlers.end() || !DecodeType(cmd)) return;
    Json body;
    const Json* decoded = nullptr;
    if (data) {
        body = Json::parse(*data, nullptr, false);
        // Text that does not parse leaves decoded null while the code is passed on unchanged, so a
        // typed handler can receive code 0 without a record and must check for it.
        if (!body.is_discarded()) decoded = &body;
    }
    // Handlers may register or remove others while running: call a copy.
    std::vector<Handler> copy = list->second;
    for (auto& h : copy)
        if (h.callback) h.callback(code, decoded);
}

// Removes every handler of the command with an equal target. One removed while OnEvent is
// delivering still runs in that round, because the copy holds it.
void Api::RemoveHandler(int32_t cmd, const engine::Value& tagert) {
    auto list = handlers.find(cmd);
    if (list == handlers.end()) return;
    std::erase_if(list->second, [&](const Handler& h) { return h.target == tagert; });
}

void Api::RemoveAllHandler(const engine::Value& tagert) {
    // Only the lists shrink; the map keeps its entries, so iterating over it stays valid.
    for (auto& [cmd, list] : handlers) std::erase_if(list, [&](const Handler& h) { return h.target == tagert; });
}

void Api::Reflect(engine::TypeBuilder<Api>& t) {
    // The session is exposed as static properties, so it can be read and set without an instance;
    // LOGINTYPE crosses as its number.
    t.Base<engine::Component>()
        .StaticProperty("UID", [] { return UID; }, [](int32_t v) { UID = v; })
        .StaticProperty("OPENID", [] { return OPENID; }, [](std::string v) { OPENID = std::move(v); })
        .StaticProperty("SESSION", [] { return SESSION; }, [](std::string v) { SESSION = std::move(v); })
        .StaticProperty("LOGINTYPE", [] { return static_cast<int32_t>(LOGINTYPE); },
                        [](int32_t v) { LOGINTYPE = static_cast<LoginType>(v); })
        .StaticMethod("Logout", [] { Logout(); });
}

}  // namespace online

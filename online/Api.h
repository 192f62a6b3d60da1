#pragma once
// The API envelope (persistent singleton on "DDOLGameObject") and the process-wide session.
//
//   LoginRequest req;  ...
//   online::Api::Instance()->Call<LoginResponse>("userlogin", req,
//       [](int32_t code, const std::optional<LoginResponse>& reply) { ... }, 15);
//
// A call stamps the request with the session and the client identity, posts "data=" + its JSON,
// percent-encoded as a whole, to ApiServer::URI(api), and decodes the reply package. The message
// answering the request's command + 1 goes to the caller; other messages go to the push handlers
// of their command. Every delivery first reports StatisticsManager::ApiCall. The caller gets
// exactly one outcome per reply message, and Exception when the package holds no reply for it.
// Callbacks run on the main thread on a later frame; none runs once the component is gone.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "boot/DDOLSingleton.h"
#include "engine/net/HttpResponse.h"
#include "engine/reflect/Value.h"
#include "online/ApiTypes.h"

namespace online {

class Api : public DDOLSingleton<Api> {
    SPROUT_OBJECT(Api, engine::Component)
public:
    // The session of the process (not stored on disk).
    static inline LoginType LOGINTYPE = LoginType::Guest;
    static inline int32_t UID = 0;
    static inline std::string OPENID;
    static inline std::string SESSION;

    // A delivery: the result code and the decoded reply body (nullptr when there is none).
    using RawCallback = std::function<void(int32_t code, const Json* body)>;
    template <class T>
    using Callback = std::function<void(int32_t code, const std::optional<T>& reply)>;

    // Stamps and posts `request`; `callback` runs once per reply message. T has a static
    // `std::optional<T> FromJson(const Json&)`.
    template <class T>
    void Call(const std::string& api, RequestBase& request, Callback<T> callback, double timeout) {
        Stamp(request);
        int32_t reply = static_cast<int32_t>(request.cmd) + 1;
        CallApi(api, reply, request.ToJson().dump(), Decoding<T>(std::move(callback)), timeout);
    }
    // One call: `cmd` is the expected reply command, `data` the request JSON.
    void CallApi(const std::string& api, int32_t cmd, std::string data, RawCallback callback, double timeout);

    static void Logout();
    // Fills the session and client keys of `request`.
    static void Stamp(RequestBase& request);

    // Push handlers. `target` identifies the owner for RemoveHandler; registering records T as
    // the command's decode type and appends the handler.
    template <class T>
    void AddHandler(int32_t cmd, Callback<T> handler, engine::Value target = {}) {
        types[cmd] = [](const Json& j) { return T::FromJson(j).has_value(); };
        handlers[cmd].push_back({std::move(target), Decoding<T>(std::move(handler))});
    }
    void RemoveHandler(int32_t cmd, const engine::Value& tagert);
    void RemoveAllHandler(const engine::Value& tagert);
    // Delivers a pushed message to the handlers of `cmd` (dropped when it has none or no type).
    void OnEvent(int32_t cmd, int32_t code, const std::optional<std::string>& data);
    bool DecodeType(int32_t cmd) const { return types.count(cmd) != 0; }

    // The request body for `json`: "data=" + json, percent-encoded as a whole.
    static std::string EncodeBody(const std::string& json);
    static constexpr const char* kContentType = "application/x-www-form-urlencoded";
    // Runs the script hook for an expired session; the script layer may replace it.
    static inline std::function<void()> onSessionError;

    static void Reflect(engine::TypeBuilder<Api>& t);

private:
    struct Handler {
        engine::Value target;
        RawCallback callback;
    };
    // Hands a decoded body to a typed callback; a body that does not decode is Exception.
    template <class T>
    static RawCallback Decoding(Callback<T> callback) {
        return [callback = std::move(callback)](int32_t code, const Json* body) {
            if (!callback) return;
            if (!body) return callback(code, std::nullopt);
            std::optional<T> record = T::FromJson(*body);
            if (!record) return callback(static_cast<int32_t>(ApiCode::Exception), std::nullopt);
            callback(code, record);
        };
    }
    void Deliver(const std::string& api, int32_t cmd, int32_t code, int64_t duration, const Json* body,
                 const RawCallback& callback);
    void Finish(const std::string& api, int32_t cmd, int64_t duration, const RawCallback& callback,
                const engine::HttpResponse& response);

    std::map<int32_t, std::vector<Handler>> handlers;
    std::map<int32_t, std::function<bool(const Json&)>> types;
};

}  // namespace online

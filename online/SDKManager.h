#pragma once
// The anonymous virtual user of this installation (a component placed on a scene node; one per
// process). When it first runs it reads "USER_UID" from the key-value store, or creates the
// record {"user_id": md5(device facts + local time)}, stores it and reports GuestCreate.
// Also offers small JSON helpers to scripts.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"

class SDKManager : public engine::Component {
    SPROUT_OBJECT(SDKManager, engine::Component)
public:
    using Json = nlohmann::ordered_json;
    static constexpr const char* USER_INFOR = "USER_UID";

    static SDKManager* Instance();
    Json UserInfor = Json::object();

    // The record as compact JSON text.
    std::string GetUserInfor() const { return UserInfor.dump(); }
    // Clears every key of the key-value store.
    void ClearPlayerData();
    // Parses `infor` and keeps nothing.
    void SetUserInfor(const std::string& infor);

    // The device facts hashed into a new user id (indented JSON), keys in their fixed order.
    static std::string DeviceInfoJson();

    static std::optional<Json> GetJsonObject(const Json& jo, const std::string& key);
    static std::optional<std::string> GetJsonVal(const Json& jo, const std::string& key);
    static void SetJsonVal(Json& jo, const std::string& key, const std::string& val);
    static void SetJsonObject(Json& jo, const std::string& key, const Json& val);
    static bool HasJsonVal(const Json& jo, const std::string& key);

    static void Reflect(engine::TypeBuilder<SDKManager>& t);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
};

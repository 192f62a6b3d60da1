/*
 * Keeps the installation's guest record and offers JSON helpers to scripts. OnCreate publishes the
 * component as the process-wide instance, OnStart loads the record or creates it, and OnDestroy
 * withdraws the instance. The record lives both in UserInfor and in the key-value store. The JSON
 * helpers touch neither copy; they accept values of any JSON kind and treat a non-object as having
 * no keys.
 */
#include "online/SDKManager.h"

#include "boot/LocalStorage.h"
#include "boot/TimeEx.h"
#include "boot/Util.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilder.h"
#include "online/DeviceFacts.h"
#include "online/StatisticsManager.h"

namespace {
engine::Ref<SDKManager> g_sdkInstance;
}

SDKManager* SDKManager::Instance() { return g_sdkInstance.Get(); }

void SDKManager::OnCreate() { g_sdkInstance = engine::Ref<SDKManager>(this); }

void SDKManager::OnDestroy() {
    // A later component may have taken over the reference, so only the current holder may clear
    // it.
    if (g_sdkInstance.Get() == this) g_sdkInstance.Reset();
}

std::string SDKManager::DeviceInfoJson() {
    // The text is hashed as a whole, so key order, indentation and even the constant entries
    // affect the resulting id.
    Json info;
    info["model"] = DeviceFacts::DeviceName();
    info["memory"] = DeviceFacts::SystemMemoryMB();
    info["os"] = DeviceFacts::OperatingSystem();
    info["CPUCou"] = DeviceFacts::ProcessorCount();
    info["CPUFre"] = 0;
    info["CPUTyp"] = DeviceFacts::DeviceModel();
    info["GPUNam"] = "";
    info["GPUMem"] = 0;
    info["GPUTyp"] = "";
    info["network"] = Util::GetNetworkType();
    info["is_phone"] = Util::IsPhone();
    return info.dump(4);
}

void SDKManager::OnStart() {
    std::string stored = LocalStorage::Instance().GetString(USER_INFOR, "");
    // Only a missing or empty entry creates a user. The time is mixed into the hash so that equal
    // device facts at different times give different ids, and the record is stored before the
    // creation is reported.
    if (stored.empty()) {
        std::string userId = Util::md5(DeviceInfoJson() + StatisticsManager::DateTimeText(TimeEx::NowMs()));
        UserInfor = Json{{"user_id", userId}};
        LocalStorage::Instance().SetString(USER_INFOR, UserInfor.dump(4));
        if (auto* stats = StatisticsManager::Instance()) stats->GuestCreate(userId);
        return;
    }
    // With exceptions off, bad text parses to a discarded value, which is not an object. UserInfor
    // is then empty, the stored text stays as it is and no new id is made.
    Json parsed = Json::parse(stored, nullptr, false);
    UserInfor = parsed.is_object() ? parsed : Json::object();
}

// This removes the stored guest record too, so the next OnStart creates a new user; UserInfor in
// memory is untouched.
void SDKManager::ClearPlayerData() { LocalStorage::Instance().ClearAll(); }

void SDKManager::SetUserInfor(const std::string& infor) { Json parsed = Json::parse(infor, nullptr, false);
    (void)parsed; }

std::optional<SDKManager::Json> SDKManager::GetJsonObject(const Json& jo, const std::string& key) {
    if (!jo.is_object()) return std::nullopt;
    auto it = jo.find(key);
    // A key holding a string, number, array or null counts as absent here.
    if (it == jo.end() || !it->is_object()) return std::nullopt;
    return *it;
}

std::optional<std::string> SDKManager::GetJsonVal(const Json& jo, const std::string& key) {
    if (!jo.is_object()) return std::nullopt;
    auto it = jo.find(key);
    // JSON null counts as no value, although HasJsonVal reports such a key as present.
    if (it == jo.end() || it->is_null()) return std::nullopt;
    // A string comes back without quotes, anything else as JSON text: 7 gives "7" and {"a":1}
    // gives its compact text.
    return it->is_string() ? it->get<std::string>() : it->dump();
}

void SDKManager::SetJsonVal(Json& jo, const std::string& key, const std::string& val) {
    // A jo that is not an object is replaced by an empty one, and its former value is lost. An
    // existing key is overwritten.
    if (!jo.is_object()) jo = Json::object();
    jo[key] = val;
}

void SDKManager::SetJsonObject(Json& jo, const std::string& key, const Json& val) {
    if (!jo.is_object()) jo = Json::object();
    jo[key] = val;
}

bool SDKManager::HasJsonVal(const Json& jo, const std::string& key) { return jo.is_object() && jo.contains(key); }

void SDKManager::Reflect(engine::TypeBuilder<SDKManager>& t) {
    t.Base<engine::Component>()
        .Method("GetUserInfor", &SDKManager::GetUserInfor)
        .Method("ClearPlayerData", &SDKManager::ClearPlayerData)
        .Method("SetUserInfor", &SDKManager::SetUserInfor)
        .StaticProperty("Instance", [] { return engine::Value(static_cast<engine::Object*>(SDKManager::Instance())); })
        .StaticMethod("GetJsonVal", [](std::string text, std::string key) {
            // Unreadable text parses to a discarded value, so scripts get an empty value rather
            // than an exception.
            auto v = GetJsonVal(Json::parse(text, nullptr, false), key);
            return v ? engine::Value(*v) : engine::Value();
        })
        .StaticMethod("HasJsonVal", [](std::string text, std::string key) {
            return HasJsonVal(Json::parse(text, nullptr, false), key);
        });
}

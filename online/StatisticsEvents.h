/*
 * Defines the statistics events as plain structs whose fields are set directly. Code that handles
 * them needs only the StatisticsEvent base: Name gives the event name, and ToJson builds the
 * parameter object from the field values at the moment of the call. Struct names and JSON keys
 * leave the program as text, so renaming either changes the data that is sent. Numeric fields that
 * are not set go out with their defaults.
 */
#pragma once
// The statistics event records. The event name is the record's class name; its parameter is the
// record as a JSON object, keys = field names in declared order, enums as numbers.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

// The numbers are part of the sent data and are repeated in RegisterOnlineTypes; keep both in
// step.
enum class SceneType : int32_t { MiniGame = 1, Hall = 2, Page = 3 };

struct StatisticsEvent {
    // Virtual, so that a record can be deleted through a pointer to the base.
    virtual ~StatisticsEvent() = default;
    virtual const char* Name() const = 0;
    virtual nlohmann::ordered_json ToJson() const = 0;
};

// #Class turns the argument into text, so the struct's own name must be passed:
// SPROUT_STAT_EVENT(LoginEvent) returns "LoginEvent". The macro is undefined again at the end of
// the header.
#define SPROUT_STAT_EVENT(Class) \
    const char* Name() const override { return #Class; }

struct ErrorEvent : StatisticsEvent {
    SPROUT_STAT_EVENT(ErrorEvent)
    std::string Type, Data;
    // A braced list of pairs that each start with a string becomes a JSON object, here
    // {"Type":"...","Data":"..."}. ordered_json keeps the pairs in the order written.
    nlohmann::ordered_json ToJson() const override { return {{"Type", Type}, {"Data", Data}}; }
};

struct RegisterUserEvent : StatisticsEvent {
    SPROUT_STAT_EVENT(RegisterUserEvent)
    int32_t UID = 0;
    std::string DeviceName, DeviceModel, DeviceType;
    int32_t SystemMemorySize = 0;
    // Each key is written out by hand, so a new field is not sent until it is added here as well.
    nlohmann::ordered_json ToJson() const override {
        return {{"UID", UID}, {"DeviceName", DeviceName}, {"DeviceModel", DeviceModel}, {"DeviceType", DeviceType},
                {"SystemMemorySize", SystemMemorySize}};
    }
};

struct GuestCreateEvent : StatisticsEvent {
    SPROUT_STAT_EVENT(GuestCreateEvent)
    std::string GuestUID;
    // The double braces matter: the outer pair is the list, the inner one its single key and
    // value. With one pair of braces the result would be an array of two strings.
    nlohmann::ordered_json ToJson() const override { return {{"GuestUID", GuestUID}}; }
};

struct LoginEvent : StatisticsEvent {
    SPROUT_STAT_EVENT(LoginEvent)
    int32_t Code = 0;
    // Code 0 gives {"Code":0}; failed logins use the same event with their own code.
    nlohmann::ordered_json ToJson() const override { return {{"Code", Code}}; }
};

struct LogoutEvent : StatisticsEvent {
    // An event without fields still needs an object: empty braces would build JSON null instead of
    // {}.
    SPROUT_STAT_EVENT(LogoutEvent)
    nlohmann::ordered_json ToJson() const override { return nlohmann::ordered_json::object(); }
};

struct OnlineEvent : StatisticsEvent {
    SPROUT_STAT_EVENT(OnlineEvent)
    int32_t Time = 0;
    nlohmann::ordered_json ToJson() const override { return {{"Time", Time}}; }
};

struct ExceptionEvent : StatisticsEvent {
    SPROUT_STAT_EVENT(ExceptionEvent)
    std::string Message, StackTrace;
    nlohmann::ordered_json ToJson() const override { return {{"Message", Message}, {"StackTrace", StackTrace}}; }
};

struct ApiCallEvent : StatisticsEvent {
    SPROUT_STAT_EVENT(ApiCallEvent)
    std::string ApiName;
    // All three start at 0, so an ApiCode left unset looks the same as a real 0.
    int32_t Cmd = 0, ApiCode = 0, Time = 0;
    nlohmann::ordered_json ToJson() const override {
        return {{"ApiName", ApiName}, {"Cmd", Cmd}, {"ApiCode", ApiCode}, {"Time", Time}};
    }
};

struct ResourceEvent : StatisticsEvent {
    // The field is called Name_ because a member named Name would clash with the method this macro
    // defines; its JSON key is still "Name".
    SPROUT_STAT_EVENT(ResourceEvent)
    std::string Name_;  // "Name"
    int32_t Code = 0;
    // These three are 64-bit, so a size of 3000000000 bytes, too large for int32_t, is kept
    // exactly.
    int64_t Size = 0, Time = 0, Speed = 0;
    nlohmann::ordered_json ToJson() const override {
        return {{"Name", Name_}, {"Code", Code}, {"Size", Size}, {"Time", Time}, {"Speed", Speed}};
    }
};

struct TakeRestEvent : StatisticsEvent {
    SPROUT_STAT_EVENT(TakeRestEvent)
    int32_t Times = 0;
    nlohmann::ordered_json ToJson() const override { return {{"Times", Times}}; }
};

struct SceneEnterEvent : StatisticsEvent {
    SPROUT_STAT_EVENT(SceneEnterEvent)
    SceneType Type = SceneType::MiniGame;
    std::string SceneName;
    int32_t EnterTime = 0;
    nlohmann::ordered_json ToJson() const override {
        // The cast writes the scene type as its number, so Hall goes out as 2 and not as a name.
        return {{"Type", static_cast<int32_t>(Type)}, {"SceneName", SceneName}, {"EnterTime", EnterTime}};
    }
};

struct SceneLeaveEvent : StatisticsEvent {
    SPROUT_STAT_EVENT(SceneLeaveEvent)
    SceneType Type = SceneType::MiniGame;
    std::string SceneName;
    int32_t UseTime = 0, Progress = 0, ClickedCount = 0;
    nlohmann::ordered_json ToJson() const override {
        // Type and SceneName have the same keys as in SceneEnterEvent, so an enter and a leave can
        // be matched by them.
        return {{"Type", static_cast<int32_t>(Type)}, {"SceneName", SceneName}, {"UseTime", UseTime},
                {"Progress", Progress}, {"ClickedCount", ClickedCount}};
    }
};

struct SceneStepEnterEvent : StatisticsEvent {
    SPROUT_STAT_EVENT(SceneStepEnterEvent)
    SceneType Type = SceneType::MiniGame;
    std::string SceneName, StepName;
    int32_t EnterTime = 0;
    nlohmann::ordered_json ToJson() const override {
        // A step is identified by its scene as well as its own name, so equal step names in two
        // scenes stay distinct.
        return {{"Type", static_cast<int32_t>(Type)}, {"SceneName", SceneName}, {"StepName", StepName},
                {"EnterTime", EnterTime}};
    }
};

struct SceneStepLeaveEvent : StatisticsEvent {
    SPROUT_STAT_EVENT(SceneStepLeaveEvent)
    SceneType Type = SceneType::MiniGame;
    std::string SceneName, StepName;
    int32_t UseTime = 0, Progress = 0, ClickedCount = 0;
    nlohmann::ordered_json ToJson() const override {
        // Has the fields of SceneLeaveEvent plus StepName; a key changed in one should be changed
        // in the other to keep them comparable.
        return {{"Type", static_cast<int32_t>(Type)}, {"SceneName", SceneName}, {"StepName", StepName},
                {"UseTime", UseTime}, {"Progress", Progress}, {"ClickedCount", ClickedCount}};
    }
};

#undef SPROUT_STAT_EVENT

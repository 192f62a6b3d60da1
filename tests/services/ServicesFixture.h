#pragma once
// A fresh world on a virtual clock, the shared Lua environment, every service type registered
// and the log captured. The scripts' event table is defined before the bus is first used.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <memory>
#include <string>

#include "boot/RunEnv.h"
#include "engine/assets/AssetTypes.h"
#include "engine/core/Clock.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/lua/LuaEnv.h"
#include "engine/reflect/TypeRegistry.h"
#include "script/ScriptTypes.h"
#include "services/EventMgr.h"
#include "services/MessageCenter.h"
#include "services/MessengerInternal.h"
#include "services/ServiceTypes.h"

namespace services_test {

class ServicesTest : public ::testing::Test {
protected:
    // EventMsg as the scripts define it: most names map to themselves, one to another key.
    static constexpr const char* kEventMsg = R"(
        EventMsg = { EvtA = "EvtA", EvtB = "EvtB", EvtC = "EvtC", EvtOnPause = "EvtOnPause",
                     EvtOnResume = "EvtOnResume", EvtAnimEvt = "EvtAnimEvt", Renamed = "keyR",
                     EvtPing = "EvtPing" }
    )";

    void SetUp() override {
        engine::World::Reset();
        auto& r = engine::TypeRegistry::Get();
        engine::RegisterCoreTypes(r);
        engine::RegisterAssetTypes(r);
        RegisterBootTypes(r);
        RegisterServiceTypes(r);
        RegisterScriptTypes(r);
        auto clock = std::make_unique<engine::VirtualClock>(0.1);
        this->clock = clock.get();
        engine::World::Get().SetClock(std::move(clock));
        log = std::make_shared<engine::CaptureSink>();
        engine::Log::AddSink(log);
        lua().RefreshTypes();
        if (defineEventMsg) lua().DoString(kEventMsg, "EventMsgDefs");
    }

    void TearDown() override {
        engine::World::Reset();
        MessengerInternal::eventTable.clear();
        MessengerInternal::DEFAULT_MODE = MessengerMode::DONT_REQUIRE_LISTENER;
        if (MessageCenter::HasInstance()) MessageCenter::Instance().RemoveAllListener();
        // Every call through the bus leaves the Lua stack as it found it.
        if (RunEnv::HasLuaEnv()) {
            EXPECT_EQ(lua_gettop(lua().State()), 0);
        }
        RunEnv::ResetForTests();
        engine::Log::RemoveSink(log);
    }

    static engine::LuaEnv& lua() { return RunEnv::GetLuaEnv(); }
    static EventMgr& bus() { return *EventMgr::Instance(); }
    engine::Value Run(std::string_view code) { return lua().DoString(code, "test"); }
    // Runs n frames of the virtual clock (0.1 s each).
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::World::Get().Frame();
    }

    bool defineEventMsg = true;
    engine::VirtualClock* clock = nullptr;
    std::shared_ptr<engine::CaptureSink> log;
};

}  // namespace services_test

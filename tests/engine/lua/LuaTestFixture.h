#pragma once
// A fresh environment per test, with the test classes registered.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <memory>
#include <string>

#include "TestTypes.h"
#include "engine/lua/LuaEnv.h"

namespace sprout_test {

class LuaTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestTypes();
        env = std::make_unique<LuaEnv>();
    }
    void TearDown() override {
        // Every helper and bound call leaves the stack as it found it.
        if (env) {
            EXPECT_EQ(lua_gettop(env->State()), 0);
        }
    }

    Value Run(std::string_view code) { return env->DoString(code, "test"); }

    // The message of the LuaError that running code raises ("" and a failure when none).
    std::string ErrorOf(std::string_view code, std::string_view chunk = "test") {
        try {
            env->DoString(code, chunk);
        } catch (const LuaError& e) {
            return e.what();
        }
        ADD_FAILURE() << "no error from: " << code;
        return "";
    }

    std::unique_ptr<LuaEnv> env;
};

}  // namespace sprout_test

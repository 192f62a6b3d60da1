// What content scripts get: the standard libraries' safe form, and limits on memory and time
// that end a runaway script with a Lua error while the environment goes on.
#include "LuaTestFixture.h"

#include <chrono>

#include "engine/lua/LuaFunction.h"

namespace sprout_test {
namespace {

using LuaSandbox = LuaTest;

// Guards against content reaching processes, files or native code.
TEST_F(LuaSandbox, RemovedFunctionsAreAbsent) {
    for (const char* name : {"os.execute", "os.exit", "os.remove", "os.rename", "os.getenv", "os.tmpname", "os.setlocale",
                             "io", "dofile", "loadfile", "package.loadlib", "package.searchpath", "package.cpath",
                             "package.path", "string.dump", "debug.getinfo", "debug.sethook", "debug.getupvalue",
                             "debug.setmetatable", "debug.getregistry", "package.loaded.io", "package.loaded.os.execute",
                             "package.loaded.debug.getinfo", "('').dump"}) {
        EXPECT_TRUE(Run(std::string("return ") + name + " == nil").AsBool()) << name;
    }
    for (const char* name : {"os.time", "os.clock", "os.date", "debug.traceback", "load", "require", "pcall",
                             "string.format", "table.concat", "math.floor", "utf8.char", "coroutine.wrap"}) {
        EXPECT_TRUE(Run(std::string("return ") + name + " ~= nil").AsBool()) << name;
    }
    EXPECT_EQ(Run("return #package.searchers").AsInt(), 2);  // the preload table and the shell's loader
    EXPECT_TRUE(Run("return type(os.time()) == 'number' and type(os.date('%Y')) == 'string'").AsBool());
}

// load compiles text only; its environment argument still works, and an explicit nil one too.
TEST_F(LuaSandbox, LoadTakesTextChunksOnly) {
    EXPECT_EQ(Run("return load('return 1 + 1')()").AsInt(), 2);
    EXPECT_EQ(Run("return load('return x', 'c', 'bt', { x = 7 })()").AsInt(), 7);
    EXPECT_TRUE(Run("local f = load('return x', 'c', 't', nil) return not pcall(f)").AsBool());
    std::string message = Run(R"(local f, err = load("\27Lua\84\0\25\147\r\n\26\n", 'bin', 'b') return err)").AsString();
    EXPECT_NE(message.find("binary chunk"), std::string::npos) << message;
    message = Run(R"(local parts = { "\27Lua" } local f, err = load(function() return table.remove(parts) end) return err)").AsString();
    EXPECT_NE(message.find("binary chunk"), std::string::npos) << message;
}

// require goes through the shell's loader only; a module's chunk is named after it.
TEST_F(LuaSandbox, RequireUsesTheShellsLoader) {
    LuaEnv::SetModuleSource([](const std::string& name) -> std::optional<std::string> {
        if (name == "util.greet") return std::string("local name = ... local M = {} function M.hi() return 'hi ' .. name end return M");
        if (name == "broken") return std::string("return =");
        return std::nullopt;
    });
    EXPECT_EQ(Run("return require('util.greet').hi()").AsString(), "hi util.greet");
    EXPECT_TRUE(Run("return require('util.greet') == require('util.greet')").AsBool());
    std::string missing = ErrorOf("require('nowhere')");
    EXPECT_NE(missing.find("no module 'nowhere' among the content's scripts"), std::string::npos) << missing;
    EXPECT_NE(ErrorOf("require('broken')").find("error loading module 'broken'"), std::string::npos);
    EXPECT_NE(ErrorOf("require('io')").find("no module 'io'"), std::string::npos);
    LuaEnv::SetModuleSource(nullptr);
}

class LuaLimits : public LuaTest {
protected:
    void SetUp() override {
        RegisterTestTypes();
        LuaEnv::Limits limits;
        limits.memoryBytes = size_t{32} << 20;
        limits.callSeconds = 0.3;
        env = std::make_unique<LuaEnv>(limits);
    }
};

// A script that fills memory gets a Lua error (catchable by the script, or reaching the host
// as LuaError); the environment runs the next script as before.
TEST_F(LuaLimits, FillingMemoryIsALuaErrorOfThatScript) {
    env = std::make_unique<LuaEnv>(LuaEnv::Limits{size_t{32} << 20, 0});  // memory alone (slow builds)
    const char* fill = "local t = {} for i = 1, 1e9 do t[i] = string.rep('x', 1000) .. i end";
    std::string message = ErrorOf(fill, "Hog");
    EXPECT_NE(message.find("not enough memory"), std::string::npos) << message;
    EXPECT_TRUE(Run(std::string("return not pcall(function() ") + fill + " end)").AsBool());
    Run("collectgarbage('collect')");
    EXPECT_LT(env->MemoryUsed(), size_t{8} << 20);
    EXPECT_EQ(Run("local t = {} for i = 1, 1000 do t[i] = i end return #t").AsInt(), 1000);
    // A huge error message is cut short when it is copied, not copied whole.
    std::string big = ErrorOf("error(string.rep('m', 10 * 1024 * 1024))");
    EXPECT_LT(big.size(), 10000u);
}

// A call that runs too long is stopped with an error naming the chunk and line; a script's own
// pcall does not keep it alive; coroutines are stopped too; the next call has its own time.
TEST_F(LuaLimits, EndlessLoopsAreStopped) {
    for (const char* loop : {"while true do end", "while true do pcall(function() while true do end end) end",
                             "coroutine.wrap(function() while true do end end)()"}) {
        auto start = std::chrono::steady_clock::now();
        std::string message = ErrorOf(std::string("\n") + loop, "Spin");
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_NE(message.find("Spin:2:"), std::string::npos) << loop << ": " << message;
        EXPECT_NE(message.find("ran longer than"), std::string::npos) << message;
        EXPECT_LT(seconds, 3.0) << loop;
    }
    EXPECT_EQ(Run("local n = 0 for i = 1, 1e5 do n = n + 1 end return n").AsInt(), 100000);
    // A callback called from the host is one call of its own.
    auto fn = env->DoString("return function() local n = 0 while true do n = n + 1 end end", "Cb").AsFunction();
    ASSERT_TRUE(fn);
    EXPECT_THROW(fn->Call({}), LuaError);
}

}  // namespace
}  // namespace sprout_test

// Globals of script tables and of global scripts, and what script errors do.
#include "ScriptWorld.h"

#include "engine/core/Application.h"

#include "script/FwLuaRun.h"
#include "script/FwLuaRunMgr.h"
#include "script/LuaGlobal.h"
#include "script/LuaScript.h"

namespace script_test {
namespace {

using GlobalsTest = ScriptWorld;
using ErrorsTest = ScriptWorld;

std::string FwNode(const std::string& name, const std::vector<std::string>& scripts) {
    std::string list;
    for (size_t i = 0; i < scripts.size(); ++i) list += (i ? "," : "") + std::string(R"({ "asset": ")") + scripts[i] + "\" }";
    return R"({ "name": ")" + name + R"(", "components": [ { "type": "FwLuaRun", "fields": { "luaScripts": [)" + list + "] } } ] }";
}

// A plain assignment lands in the component's own table; "_G" reaches the real globals.
TEST_F(GlobalsTest, PlainNamesStayInTheTableAndUnderscoreGIsShared) {
    assets.Add("a", "secret = 'a' _G.shared = 'from a'");
    assets.Add("b", "function start() print('G:' .. tostring(secret) .. ' ' .. tostring(shared)) end");
    Node* a = Load(R"({ "nodes": [)" + FwNode("A", {"a"}) + "," + FwNode("B", {"b"}) + "] }");
    Frames(1);
    EXPECT_EQ((std::vector<std::string>{"G:nil from a"}), Lines("G:"));
    EXPECT_EQ(a->GetComponent<FwLuaRun>()->ScriptEnv()->RawGet("secret").AsString(), "a");
    EXPECT_TRUE(Global("secret").IsNil());
    EXPECT_EQ(Global("shared").AsString(), "from a");
    EXPECT_EQ(RunEnv::ScriptEnv(), &Env());
}

// Global scripts run at their component's first run, so after the creation of the scene's
// script components; the first one failing is reported twice and the second still runs.
TEST_F(GlobalsTest, LuaGlobalReportsAFailingScriptAndGoesOn) {
    const std::string broken = "x = = 1";
    assets.Add("broken", broken);
    assets.Add("good", "Greeting = 'hello'");
    assets.Add("user", R"(
        function awake() print("G:awake " .. tostring(Greeting)) end
        function start() print("G:start " .. tostring(Greeting)) end)");
    Load(R"({ "nodes": [
        { "name": "Globals", "components": [ { "type": "LuaGlobal", "fields": { "luaScripts": [ { "asset": "broken" }, { "asset": "good" } ] } } ] },
        )" + FwNode("User", {"user"}) + "] }");
    Frames(1);
    EXPECT_EQ((std::vector<std::string>{"G:awake nil", "G:start hello"}), Lines("G:"));
    auto errors = Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].rfind("broken:1:", 0), 0u) << errors[0];
    EXPECT_EQ(errors[1], "LuaGlobal Error>> " + broken);
    EXPECT_EQ(Global("Greeting").AsString(), "hello");
}

// LuaLoader reads <assets>/LuaScripts/<name>.lua and refuses names that leave that folder.
TEST_F(GlobalsTest, LuaLoaderStaysInsideItsFolder) {
    Application::SetAssetsPath(std::string(SPROUT_TEST_DIR) + "/fixtures");
    for (auto [name, text] : std::vector<std::pair<std::string, std::string>>{
             {"module", "return 'module text'\n"}, {"missing", ""}, {"../LuaScripts/module", ""}, {"/etc/passwd", ""}}) {
        std::string file = name;
        EXPECT_EQ(LuaGlobal::LuaLoader(file), text) << name;
    }
    EXPECT_EQ(log->Count("refused script name"), 2u);
}

// A script error: an error line with the chunk name and the Lua message; the component's
// creation stops there (no later script, no lifecycle function, no registration), and the
// rest of the scene and the following frames go on.
TEST_F(ErrorsTest, AScriptErrorStopsThatComponentOnly) {
    struct Case {
        const char* name;
        const char* text;
        const char* expected;  // start of the error line
    };
    for (Case c : std::vector<Case>{
             {"syntax", "function awake( print('E:awake') end", "FwLuaRun on 'N' script: [syntax] syntax:1:"},
             {"runtime", "function awake() print('E:awake') end\nlocal t = nil\nprint(t.field)",
              "FwLuaRun on 'N' script: [runtime] runtime:3: attempt to index a nil value"}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        assets.Add(c.name, c.text);
        assets.Add("after", "function start() print('E:after') end");
        assets.Add("other", "function start() print('E:other start') end function update() print('E:other update') end");
        Node* n = Load(R"({ "nodes": [)" + FwNode("N", {c.name, "after"}) + "," + FwNode("Other", {"other"}) + "] }");
        Frames(8);  // one throttled update
        auto errors = Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind(c.expected, 0), 0u) << errors[0];
        EXPECT_EQ((std::vector<std::string>{"E:other start", "E:other update"}), Lines("E:"));
        EXPECT_EQ(FwLuaRunMgr::Instance().Get(n->GetTransform()), nullptr);
    }
}

// Errors inside lifecycle functions are reported with their chunk and do not stop the frame.
TEST_F(ErrorsTest, ErrorsInLifecycleFunctionsAreReported) {
    assets.Add("faulty", R"(
        function start() error("no start") end
        function ondestroy() error("no end") end)");
    Node* n = Load(R"({ "nodes": [)" + FwNode("N", {"faulty"}) + "] }");
    Frames(1);
    Object::Destroy(n);
    Frames(1);
    auto errors = Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].rfind("FwLuaRun on 'N' start: [faulty] faulty:2: no start", 0), 0u) << errors[0];
    EXPECT_EQ(errors[1].rfind("FwLuaRun on 'N' ondestroy: [faulty] faulty:3: no end", 0), 0u) << errors[1];
}

// A LuaScript without runScript says so and runs nothing.
TEST_F(ErrorsTest, LuaScriptWithoutRunScript) {
    assets.Add("cfg", "print('E:cfg')");
    Load(R"({ "nodes": [ { "name": "W", "components": [ { "type": "LuaScript", "fields": { "cfgScript": { "asset": "cfg" } } } ] } ] })");
    Frames(1);
    EXPECT_EQ((std::vector<std::string>{"LuaScript on 'W': runScript is missing"}), Errors());
    EXPECT_TRUE(Lines("E:").empty());
}

}  // namespace
}  // namespace script_test

namespace script_test {
namespace {

class RunawayTest : public ScriptWorld {
protected:
    void SetUp() override {
        saved = LuaEnv::DefaultLimits();
        LuaEnv::SetDefaultLimits(LuaEnv::Limits{size_t{48} << 20, 1.0});
        ScriptWorld::SetUp();
    }
    void TearDown() override {
        ScriptWorld::TearDown();
        LuaEnv::SetDefaultLimits(saved);
    }
    LuaEnv::Limits saved;
};

// An endless loop in one component's "update" and a memory-filling one in another's are stopped
// with error lines naming the chunk; the other component and the frame loop go on.
TEST_F(RunawayTest, RunawayUpdatesAreStoppedAndTheFramesGoOn) {
    assets.Add("spin", "function update() if Time.frameCount == 2 then while true do end end end");
    assets.Add("hog", "function update() if Time.frameCount == 3 then local t = {} for i = 1, 1e9 do t[i] = {i} end end end");
    assets.Add("tick", "n = 0 function update() n = n + 1 end");
    auto node = [](const char* name, const char* script) {
        return std::string(R"({ "name": ")") + name + R"(", "components": [ { "type": "FwLuaRun", "fields": {
            "luaScripts": [ { "asset": ")" + script + R"(" } ], "LuaUpdateTime": 0 } } ] })";
    };
    Load(R"({ "nodes": [)" + node("Spin", "spin") + "," + node("Hog", "hog") + "," + node("Tick", "tick") + "] }");
    Frames(5);
    Node* tick = World::Get().Scenes().FindActive("Tick");
    ASSERT_TRUE(tick);
    EXPECT_EQ(tick->GetComponent<FwLuaRun>()->ScriptEnv()->RawGet("n").AsInt(), 5);
    std::string errors;
    for (auto& e : Errors()) errors += e + "\n";
    EXPECT_NE(errors.find("spin:1: script stopped: the call ran longer than"), std::string::npos) << errors;
    EXPECT_NE(errors.find("not enough memory"), std::string::npos) << errors;
    EXPECT_NE(errors.find("Hog"), std::string::npos) << errors;
}

}  // namespace
}  // namespace script_test

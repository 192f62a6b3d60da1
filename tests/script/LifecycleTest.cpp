// Lifecycle functions of the script components, the table layout and the FwLuaRun registry.
#include "ScriptWorld.h"

#include "engine/lua/LuaTable.h"
#include "script/FwLuaRun.h"
#include "script/FwLuaRunMgr.h"
#include "script/LuaScript.h"
#include "script/Velodar/LuaBehaviour.h"

namespace script_test {
namespace {

using LifecycleTest = ScriptWorld;

const char* kFwLifecycle = R"(
local function registered() return FwLuaRunMgr.Instance():Get(transform) == _ENV end
function awake() print("L:awake " .. tostring(registered())) end
function onEnabled() print("L:onEnabled") end
function start() print("L:start " .. tostring(registered())) end
function update() print("L:update") end
function onDisabled() print("L:onDisabled") end
function onMessage(m) print("L:onMessage " .. tostring(m)) end
function ondestroy() print("L:ondestroy " .. tostring(FwLuaRunMgr.Instance():Get(transform))) end
)";

// Order of the calls over a whole life; the registry finds the table from registration until
// destruction begins (so not in "awake" and not in "ondestroy").
TEST_F(LifecycleTest, FwLuaRunCallsItsFunctionsInOrder) {
    assets.Add("life", kFwLifecycle);
    Node* node = Load(R"({ "nodes": [ { "name": "N",
        "components": [ { "type": "FwLuaRun", "fields": { "luaScripts": [ { "asset": "life" } ], "LuaUpdateTime": 0 } } ] } ] })");
    auto* run = node->GetComponent<FwLuaRun>();
    EXPECT_EQ((std::vector<std::string>{"L:awake false", "L:onEnabled"}), Lines("L:"));
    Frames(2);
    run->SetEnabled(false);
    run->SetEnabled(true);
    run->OnMessage(Value(42));
    Frames(1);
    EXPECT_EQ(FwLuaRunMgr::Instance().Get(node->GetTransform()), run->GetTable());
    const size_t registered = FwLuaRunMgr::Instance().Count();
    Object::Destroy(node);
    Frames(1);  // ticks once more; the node goes at the end of the frame
    EXPECT_EQ((std::vector<std::string>{"L:awake false", "L:onEnabled", "L:start true", "L:update", "L:update",
                                        "L:onDisabled", "L:onEnabled", "L:onMessage 42", "L:update",
                                        "L:update", "L:onDisabled", "L:ondestroy nil"}),
              Lines("L:"));
    EXPECT_EQ(FwLuaRunMgr::Instance().Count(), registered - 1);
}

// The keys the table starts with; lifecycle names defined only as globals are not the script's.
TEST_F(LifecycleTest, TableLayoutAndOwnFunctionsOnly) {
    Env().DoString("function start() print('L:global start') end", "globals");
    assets.Add("layout", R"(
        print("L:" .. tostring(self == gameObject:GetComponent("FwLuaRun")) .. " " .. gameObject.name .. " "
              .. tostring(transform == gameObject.transform) .. " " .. tostring(CanvasGroup) .. " " .. tostring(Anim))
    )");
    Load(R"({ "nodes": [ { "name": "N",
        "components": [ { "type": "FwLuaRun", "fields": { "luaScripts": [ { "asset": "layout" } ] } } ] } ] })");
    Frames(2);
    EXPECT_EQ((std::vector<std::string>{"L:true N true nil nil"}), Lines("L:"));
}

// A second FwLuaRun on one node: an error line, the first stays registered, and the second
// going away does not take the first's registration with it.
TEST_F(LifecycleTest, SecondFwLuaRunOnOneNodeKeepsTheFirstRegistered) {
    assets.Add("a", "name = 'first'");
    assets.Add("b", "name = 'second'");
    Node* node = Load(R"({ "nodes": [ { "name": "N", "components": [
        { "type": "FwLuaRun", "fields": { "luaScripts": [ { "asset": "a" } ] } },
        { "type": "FwLuaRun", "fields": { "luaScripts": [ { "asset": "b" } ] } } ] } ] })");
    auto runs = node->GetComponents<FwLuaRun>();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(log->Count("already has a registered FwLuaRun"), 1u);
    EXPECT_EQ(FwLuaRunMgr::Instance().Get(node->GetTransform()), runs[0]->GetTable());
    Object::Destroy(runs[1]);
    Frames(1);
    EXPECT_EQ(FwLuaRunMgr::Instance().Get(node->GetTransform()), runs[0]->GetTable());
}

// LuaScript: related scripts, then the configuration script, then the run script, all in one
// table; "start", "update", "ondestroy"; the module key reaches the table.
TEST_F(LifecycleTest, LuaScriptRunsItsThreeKindsOfScriptInOrder) {
    assets.Add("rel", "order = 'rel'");
    assets.Add("cfg", "order = order .. ',cfg'");
    assets.Add("run", R"(
        order = order .. ',run'
        function awake() print("L:awake " .. order .. " " .. tostring(UiMdKey)) end
        function start() print("L:start " .. tostring(UiMdKey)) end
        function update() print("L:update") end
        function ondestroy() print("L:ondestroy") end
    )");
    Node* node = Load(R"({ "nodes": [ { "name": "Win", "components": [ { "type": "LuaScript", "fields": {
        "relationScripts": [ { "asset": "rel" } ], "cfgScript": { "asset": "cfg" }, "runScript": { "asset": "run" } } } ] } ] })");
    node->GetComponent<LuaScript>()->SetUiMdKey("Shop");
    Frames(8);  // 0.1 s throttle at 60 frames per second: the 7th frame
    Object::Destroy(node);
    Frames(1);
    EXPECT_EQ((std::vector<std::string>{"L:awake rel,cfg,run nil", "L:start Shop", "L:update", "L:ondestroy"}), Lines("L:"));
    EXPECT_TRUE(log->Contains("Destroy Obj Win"));
}

// Velodar.LuaBehaviour: the scene's pairs (empty names and missing nodes dropped), every-frame
// update and late update when switched on, a private environment when asked for.
TEST_F(LifecycleTest, VelodarLuaBehaviourBindsItsPairsAndRunsItsSwitches) {
    assets.Add("beh", R"(
        shared = "mine"
        function awake() print("L:awake " .. Door.name .. " " .. tostring(rawget(_ENV, "") == nil)) end
        function start() print("L:start") end
        function update() print("L:update") end
        function ldateupdate() print("L:late") end
        function ondestroy() print("L:ondestroy") end
    )");
    Node* root = Load(R"({ "nodes": [ { "name": "B",
        "components": [ { "type": "Velodar.LuaBehaviour", "fields": { "luaScript": { "asset": "beh" },
          "useUpdate": true, "useLateUpdate": true, "useRunEnv": false,
          "injections": [ { "name": "Door", "value": { "node": "B/Door" } }, { "name": "", "value": { "node": "B/Door" } }, null ] } } ],
        "children": [ { "name": "Door" } ] } ] })");
    Frames(1);
    Object::Destroy(root);
    Frames(1);  // the node goes at the end of this frame
    EXPECT_EQ((std::vector<std::string>{"L:awake Door true", "L:start", "L:update", "L:late", "L:update", "L:late",
                                        "L:ondestroy"}),
              Lines("L:"));
    EXPECT_TRUE(log->Contains("LuaBehaviour"));
    EXPECT_TRUE(Global("shared").IsNil());  // its globals were its own environment's
}

// A copy of a template gets its own injected nodes, not the template's.
TEST_F(LifecycleTest, VelodarInjectionsOfACopyPointIntoTheCopy) {
    assets.Add("beh", "function awake() print('L:' .. tostring(Door.transform.parent == self.transform)) end");
    Node* root = Load(R"({ "nodes": [ { "name": "B",
        "components": [ { "type": "Velodar.LuaBehaviour", "fields": { "luaScript": { "asset": "beh" },
          "injections": [ { "name": "Door", "value": { "node": "B/Door" } } ] } } ],
        "children": [ { "name": "Door" } ] } ] })");
    root->Instantiate();
    EXPECT_EQ((std::vector<std::string>{"L:true", "L:true"}), Lines("L:"));
}

}  // namespace
}  // namespace script_test

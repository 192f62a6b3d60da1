// LuaCall's event, timer, delayed-call, pool, storage and script helpers, called from Lua.
#include <fstream>

#include "LuaCallWorld.h"

#include "boot/Logger.h"
#include "engine/platform/Platform.h"
#include "services/EventMgr.h"
#include "services/ObjectPoolManager.h"
#include "services/Timer.h"

namespace luacall_test {
namespace {

class LuaCallEventsTest : public LuaCallWorld {
protected:
    std::string Heard() { return Run("local s = table.concat(heard, ','); heard = {}; return s").AsString(); }
    void SetUp() override {
        LuaCallWorld::SetUp();
        Run("heard = {}; function note(s) heard[#heard + 1] = tostring(s) end");
    }
};

// Handlers registered through the facade get their target and the event's payload; removal by
// target and by key, and sends of unknown events, are quiet.
TEST_F(LuaCallEventsTest, EventsReachLuaHandlersWithTheirTarget) {
    Run(R"(
        owner = { tag = 'me' }
        function onA(self, evt) note(self.tag .. ':' .. tostring(evt.data)) end
        LuaCall.RegEvt('EvtA', onA, owner)
        LuaCall.RegEvt('EvtB', function(_, evt) note('b:' .. evt.data) end, owner)
        LuaCall.RegEvt('EvtB', nil, owner)          -- no handler: nothing registered
        LuaCall.SendEvt('EvtA', 7)
        LuaCall.SendEvt('EvtB', 'x')
        LuaCall.UnRegEvt('EvtA', owner)
        LuaCall.SendEvt('EvtA', 8)
        LuaCall.UnRegEvtByKey('EvtB')
        LuaCall.SendEvt('EvtB', 'y')
        LuaCall.RegEvt('EvtA', onA, owner)
        LuaCall.UnRegAll(owner)
        LuaCall.SendEvt('EvtA', 9)
    )");
    EXPECT_EQ(Heard(), "me:7,b:x");
}

// Timers run on their owner's schedule and stop by task and by owner; a delayed call runs once
// after its game-time delay.
TEST_F(LuaCallEventsTest, TimersAndDelayedCalls) {
    Load(R"({ "nodes": [ { "name": "Env", "components": [ { "type": "RunEnv" } ],
        "children": [ { "name": "MainCamera" }, { "name": "BgCam" } ] } ] })");
    Run(R"(
        owner = {}
        three = LuaCall.AddTimer(0.11, function() note('three') end, owner, 3)
        forever = LuaCall.AddTimer(0.26, function() note('forever') end, owner)
        LuaCall.DelayCall(0.45, function() note('delayed') end)
    )");
    Frames(36);  // 0.6 s
    EXPECT_EQ(Run("local n = {} for _, h in ipairs(heard) do n[h] = (n[h] or 0) + 1 end "
                  "return n.three .. ' ' .. n.delayed .. ' ' .. n.forever").AsString(),
              "3 1 2");
    Heard();
    Run("LuaCall.StopTimer(forever); LuaCall.StopTimer(nil)");
    Frames(60);
    EXPECT_EQ(Heard(), "");
    Run("LuaCall.AddTimer(0.1, function() note('owned') end, owner); LuaCall.ClearTimer(owner)");
    Frames(12);
    EXPECT_EQ(Heard(), "");
    EXPECT_TRUE(Errors().empty());
}

// The pool operations forward to the pool manager: a spawned instance goes back to rest and
// comes out again as the same node.
TEST_F(LuaCallEventsTest, PoolsReuseInstances) {
    Node* root = Load(R"({ "nodes": [ { "name": "Root", "children": [ { "name": "Ball" }, { "name": "Box" } ] } ] })");
    Env().Set("root", Value(root->GetTransform()));
    Run(R"(
        tpl = LuaCall.GetChild(root, 'Ball')
        id = LuaCall.ObjectPoolCreate(tpl, 2)
        first = LuaCall.ObjectPoolSpawn(tpl, root)
        LuaCall.ObjectPoolUnSpawn(first)
        resting = not first.activeSelf
        a = LuaCall.ObjectPoolSpawn(tpl, root)
        b = LuaCall.ObjectPoolSpawn(tpl, root)
        reused = (a == first or b == first) and first.activeSelf
    )");
    EXPECT_EQ(Global("id").AsInt(), 0);
    EXPECT_TRUE(Global("resting").AsBool());
    EXPECT_TRUE(Global("reused").AsBool());
    Run("LuaCall.ObjectPoolUnSpawnChildren(LuaCall.GetChild(root, 'Box')); LuaCall.ObjectPoolClearAll()");
    EXPECT_TRUE(ObjectPoolManager::Instance()->poolList.empty());
    EXPECT_EQ(Run("return LuaCall.ObjectPoolCreate(nil, 2)").AsInt(), -1);  // the manager's error line
}

// Storage, digests, script strings and log lines.
TEST_F(LuaCallEventsTest, ContentHelpers) {
    Run("LuaCall.StoreSetInt('LuaCallTestKey', 12)");
    EXPECT_EQ(Run("return LuaCall.StoreGetInt('LuaCallTestKey')").AsInt(), 12);
    EXPECT_EQ(Run("return LuaCall.StoreGetInt('LuaCallTestMissing')").AsInt(), 0);

    EXPECT_EQ(Run("return LuaCall.md5('abc')").AsString(), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Run("return LuaCall.md5('')").AsString(), "d41d8cd98f00b204e9800998ecf8427e");
    const std::string file = ::testing::TempDir() + "/luacall_md5.txt";
    std::ofstream(file, std::ios::binary) << "abc";
    Env().Set("file", Value(file));
    EXPECT_EQ(Run("return LuaCall.md5file(file)").AsString(), "900150983cd24fb0d6963f7d28e17f72");
    // A file that cannot be read raises the error to the script, its message starting with the
    // quoted text (no member prefix, no position).
    for (const char* call : {"LuaCall.md5file", "Util.md5file"}) {
        Value caught = Run(std::string("local ok, err = pcall(") + call + ", file .. '.missing'); return err");
        EXPECT_EQ(caught.AsString().rfind("md5file() fail,error:", 0), 0u) << caught.AsString();
    }

    Run("LuaCall.DoLuaString('doneByString = 1')");  // no script environment yet: nothing
    EXPECT_TRUE(Global("doneByString").IsNil());
    RunEnv::SetScriptEnv(&Env());
    Run("LuaCall.DoLuaString('doneByString = 2')");
    EXPECT_EQ(Global("doneByString").AsInt(), 2);
    Value err = Run("local ok, err = pcall(LuaCall.DoLuaString, 'error(\"boom\")'); return err");
    EXPECT_NE(err.AsString().find("chunk:1: boom"), std::string::npos) << err.AsString();

    log->Clear();
    Run("LuaCall.DebugForLua('careful', 2)");
    ASSERT_EQ(log->Texts(LogLevel::Warning).size(), 1u);
    EXPECT_EQ(log->Texts(LogLevel::Warning)[0], "【QYX】【LuaLog】 【DebugForLua】 careful");
    EXPECT_TRUE(Run("return LuaCall.IsPublishMode() and not LuaCall.IsEditorMode()").AsBool());

    Run("LuaCall.CopyToClipboard('拼音'); LuaCall.OpenUrl('https://example.org/help')");
    EXPECT_EQ(Platform::Get().GetClipboard(), "拼音");
    EXPECT_EQ(Platform::Get().LastOpenedUrl(), "https://example.org/help");
}

// Scripts get a QR code as a texture of the size asked for, and its pixel colours; a size too
// small for the code gives nil.
TEST_F(LuaCallEventsTest, QrCodeIsATextureForScripts) {
    EXPECT_EQ(Run("local t = Util.GetQRCode('https://example.org', 64, 48); return t.width * 1000 + t.height").AsInt(), 64048);
    EXPECT_EQ(Run("return #Util.GenerateQRCode('x', 30, 30)").AsInt(), 900);
    EXPECT_TRUE(Run("return Util.GetQRCode('x', 5, 5) == nil").AsBool());
}

// The debug console node is shown and hidden only once it is set.
TEST_F(LuaCallEventsTest, DebugPanelSwitch) {
    Node* root = Load(R"({ "nodes": [ { "name": "Console", "active": false } ] })");
    Run("LuaCall.ActiveDebugPanel(true)");
    EXPECT_FALSE(root->GetActiveSelf());
    Env().Set("console", Value(root));
    Run("LuaCall.DebugPanel = console; LuaCall.ActiveDebugPanel(true)");
    EXPECT_TRUE(root->GetActiveSelf());
}

}  // namespace
}  // namespace luacall_test

// The throttled "update" calls, made for all FwLuaRun components in one pass per frame.
#include "ScriptWorld.h"

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "script/FwLuaRun.h"

namespace script_test {
namespace {

class UpdateTest : public ScriptWorld {
protected:
    // A root node "name" whose FwLuaRun runs `script` with the given throttle.
    std::string Entry(const std::string& name, const std::string& script, double interval) {
        assets.Add(name, script);
        return R"({ "name": ")" + name + R"(", "components": [ { "type": "FwLuaRun", "fields": {
            "luaScripts": [ { "asset": ")" + name + R"(" } ], "LuaUpdateTime": )" + std::to_string(interval) + "} } ] }";
    }
    void LoadNodes(const std::vector<std::string>& nodes) {
        std::string json = R"({ "nodes": [)";
        for (size_t i = 0; i < nodes.size(); ++i) json += (i ? "," : "") + nodes[i];
        Load(json + "] }");
    }
    static std::string Printer(const std::string& tag) {
        return "function update() print('U:" + tag + " ' .. Time.frameCount) end";
    }
};

// LuaUpdateTime 0.1 at 60 frames per second: every seventh frame; 0: every frame; time scale 0
// stops both. Two throttles in one world also take the pass's path for a partly due list.
TEST_F(UpdateTest, ThrottleCountsGameTime) {
    LoadNodes({Entry("slow", Printer("slow"), 0.1), Entry("fast", Printer("fast"), 0)});
    Frames(15);
    Time::SetTimeScale(0);
    Frames(10);
    Time::SetTimeScale(1);
    Frames(1);
    std::vector<std::string> expected;
    for (int f = 1; f <= 15; ++f) {
        if (f % 7 == 0) expected.push_back("U:slow " + std::to_string(f));
        expected.push_back("U:fast " + std::to_string(f));
    }
    expected.push_back("U:fast 26");
    EXPECT_EQ(expected, Lines("U:"));
}

// Scripts set the throttle through the component.
TEST_F(UpdateTest, ScriptsChangeTheThrottle) {
    LoadNodes({Entry("n", "function start() self.LuaUpdateTime = 0.45 end " + Printer("n"), 0)});
    Frames(60);
    EXPECT_EQ((std::vector<std::string>{"U:n 27", "U:n 54"}), Lines("U:"));
}

// A component disabled by an earlier one's "update" is not called in that frame; one that
// fails is reported with its chunk and message and the others still run. Both with every
// member due and with a partly due list (a third, slower member).
TEST_F(UpdateTest, DisablingAndErrorsDuringThePass) {
    for (bool partlyDue : {false, true}) {
        SCOPED_TRACE(partlyDue ? "partly due" : "all due");
        if (partlyDue) {  // a fresh world
            TearDown();
            SetUp();
        }
        std::vector<std::string> nodes = {
            Entry("first", R"(function update()
                print('U:first ' .. Time.frameCount)
                if Time.frameCount == 2 then Node.Find('second'):GetComponent('FwLuaRun').enabled = false end
            end)", 0),
            Entry("broken", "function update() print('U:broken ' .. Time.frameCount) error('boom') end", 0),
            Entry("second", Printer("second"), 0)};
        if (partlyDue) nodes.push_back(Entry("slow", "function update() end", 100));
        LoadNodes(nodes);
        Frames(3);
        EXPECT_EQ((std::vector<std::string>{"U:first 1", "U:broken 1", "U:second 1", "U:first 2", "U:broken 2",
                                            "U:first 3", "U:broken 3"}),
                  Lines("U:"));
        auto errors = Errors();
        ASSERT_EQ(errors.size(), 3u);
        EXPECT_NE(errors[0].find("FwLuaRun on 'broken' update: [broken] broken:1: boom"), std::string::npos) << errors[0];
    }
}

// A component made during the pass has its first "update" in the next frame, after its start.
TEST_F(UpdateTest, ComponentsMadeDuringThePassWaitForTheNextFrame) {
    assets.Add("copy", "function start() print('U:copy start') end " + Printer("copy"));
    assets.Add("maker", R"(
        function update()
            print('U:maker ' .. Time.frameCount)
            if Time.frameCount == 1 then Node.Instantiate(Proto.gameObject):SetActive(true) end
        end)");
    Load(R"({ "nodes": [ { "name": "maker",
        "components": [ { "type": "FwLuaRun", "fields": { "luaScripts": [ { "asset": "maker" } ], "LuaUpdateTime": 0 } } ],
        "children": [ { "name": "Proto_FGO", "active": false,
          "components": [ { "type": "FwLuaRun", "fields": { "luaScripts": [ { "asset": "copy" } ], "LuaUpdateTime": 0 } } ] } ] } ] })");
    Frames(2);
    EXPECT_EQ((std::vector<std::string>{"U:maker 1", "U:copy start", "U:maker 2", "U:copy 2"}), Lines("U:"));
}

}  // namespace
}  // namespace script_test

namespace script_test {
namespace {

class UpdateOrderTest : public UpdateTest {
protected:
    void SetUp() override {
        UpdateTest::SetUp();
        Input::State().Reset();
        input.Install(World::Get());
    }
    void TearDown() override {
        input.Uninstall(World::Get());
        Input::State().Reset();
        UpdateTest::TearDown();
    }
    InputSystem input{false};
};

// Each component runs its update, pointer listener and tasks before the next component's
// update: B sees what A's task and A's listener did in the same frame, and what C's update did
// is seen by D's task. With quiet components around them, batches still form.
TEST_F(UpdateOrderTest, EachComponentFinishesItsTickBeforeTheNext) {
    LoadNodes({Entry("A", R"(
                  function start()
                      self:AddTask(function() _G.fromTask = Time.frameCount end, 0, -1, nil, false)
                      self:SetInputListener(function(p) _G.fromPointer = string.format('%d,%d', p.x, p.y) end)
                  end
                  function update() end)", 0),
               Entry("B", "function update() print('O:B ' .. Time.frameCount .. ' ' .. tostring(_G.fromTask) .. ' ' .. tostring(_G.fromPointer)) end", 0),
               Entry("C", "function update() _G.fromC = Time.frameCount end", 0),
               Entry("D", R"(function start() self:AddTask(function() print('O:D ' .. tostring(_G.fromC)) end, -1, -1, nil, false) end)", 0),
               Entry("E", "function update() print('O:E ' .. Time.frameCount .. ' ' .. tostring(_G.fromC)) end", 0)});
    Input::InjectMouseButton(0, true, {30, 40});
    Frames(2);
    EXPECT_EQ((std::vector<std::string>{"O:B 1 1 30,40", "O:D 1", "O:E 1 1", "O:B 2 2 30,40", "O:D 2", "O:E 2 2"}), Lines("O:"));
}

// A task added by an update of a batch runs in its own component's tick, before the next
// component's update; so does a listener set there.
TEST_F(UpdateOrderTest, WorkAddedDuringABatchKeepsTheOrder) {
    LoadNodes({Entry("A", R"(
                  function update()
                      if Time.frameCount == 2 then
                          self:AddTask(function() _G.added = Time.frameCount end, 0, 1, nil, false)
                      end
                  end)", 0),
               Entry("B", "function update() print('O:B ' .. Time.frameCount .. ' ' .. tostring(_G.added)) end", 0)});
    Frames(3);
    EXPECT_EQ((std::vector<std::string>{"O:B 1 nil", "O:B 2 2", "O:B 3 2"}), Lines("O:"));
}

// The pointer listener is called every frame while the primary pointer (mouse button or first
// touch) is held, with its position, and not while it is up.
TEST_F(UpdateOrderTest, PointerListenerWhileHeld) {
    LoadNodes({Entry("P", "function start() self:SetInputListener(function(p) print(string.format('O:P %d %d,%d,%d', Time.frameCount, p.x, p.y, p.z)) end) end", 0)});
    Frames(1);
    Input::InjectMouseButton(0, true, {10, 20});
    Frames(1);
    Input::InjectMouseMove({12, 22});
    Frames(1);
    Input::InjectMouseButton(0, false, {12, 22});
    Frames(2);
    Input::InjectTouch(7, PlatformEventType::TouchDown, {50, 60});
    Frames(1);
    Input::InjectTouch(7, PlatformEventType::TouchUp, {50, 60});
    Frames(2);
    EXPECT_EQ((std::vector<std::string>{"O:P 2 10,20,0", "O:P 3 12,22,0", "O:P 6 50,60,0"}), Lines("O:"));
}

}  // namespace
}  // namespace script_test

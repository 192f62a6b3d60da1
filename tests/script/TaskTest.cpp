// The FwLuaRun task list on the virtual clock: intervals of real time, counts, pause, order,
// and changes to the list made by the tasks themselves.
#include "ScriptWorld.h"

#include "script/FwLuaRun.h"

namespace script_test {
namespace {

class TaskTest : public ScriptWorld {
protected:
    // A node whose FwLuaRun runs `script`; returns the component.
    FwLuaRun* Make(const std::string& script) {
        assets.Add("tasks", script);
        Node* n = Load(R"({ "nodes": [ { "name": "N",
            "components": [ { "type": "FwLuaRun", "fields": { "luaScripts": [ { "asset": "tasks" } ] } } ] } ] })");
        return n->GetComponent<FwLuaRun>();
    }
};

// times 3 every 0.5 s of real time (it runs on while game time stands still): at 0.5 s, then
// paused for a second it stands still unless it ignores the pause, then at 2.0 and 2.5 s; gone.
TEST_F(TaskTest, CountedTaskRunsOnRealTimeAndObeysThePause) {
    FwLuaRun* run = Make(R"(
        function start()
            self:AddTask(function(p) print(string.format("T:%s %d", p, Time.frameCount)) end, 0.5, 3, "a", false)
            self:AddTask(function(p) print(string.format("T:%s %d", p, Time.frameCount)) end, 0.5, 1, "b", true)
        end)");
    Time::SetTimeScale(0);
    Frames(31);
    run->SetPause(true);
    Frames(60);
    run->SetPause(false);
    Frames(60);
    EXPECT_EQ((std::vector<std::string>{"T:b 30", "T:a 30", "T:a 120", "T:a 150"}), Lines("T:"));
    EXPECT_EQ(run->TaskCount(), 0u);
}

// times 0 runs once, a negative count until removed; DelayCall calls once without an argument;
// within a frame the most recently added task comes first.
TEST_F(TaskTest, CountsOrderAndDelayCall) {
    FwLuaRun* run = Make(R"(
        local n = 0
        function start()
            self:AddTask(function(p) print("T:once " .. tostring(p)) end, 0, 0, 1, false)
            forever = self:AddTask(function() n = n + 1 end, 0, -1, nil, false)
            self:DelayCall(0, function(p) print("T:delay " .. tostring(p)) end)
        end
        function count() return n end)");
    Frames(10);
    EXPECT_EQ((std::vector<std::string>{"T:delay nil", "T:once 1"}), Lines("T:"));
    EXPECT_EQ(run->TaskCount(), 1u);
    auto count = run->ScriptEnv()->RawGet("count").AsFunction();
    EXPECT_EQ(count->Call({}).AsInt(), 10);
    run->RemoveTask(run->ScriptEnv()->RawGet("forever").As<FwTask>());
    EXPECT_EQ(run->TaskCount(), 0u);
}

// Tasks that remove tasks or empty the list while the list is being walked.
TEST_F(TaskTest, TasksChangingTheListDoNotDisturbTheWalk) {
    FwLuaRun* run = Make(R"(
        function start()
            local victim
            victim = self:AddTask(function() print("T:victim") end, 0, -1, nil, false)
            self:AddTask(function() print("T:clear") self:RemoveAllTask() end, 0.05, 1, nil, false)
            self:AddTask(function() print("T:remover") self:RemoveTask(victim) end, 0, 1, nil, false)
        end)");
    Frames(5);
    // Frame 1: remover (newest first) drops victim; frame 3: clear empties the list.
    EXPECT_EQ((std::vector<std::string>{"T:remover", "T:clear"}), Lines("T:"));
    EXPECT_EQ(run->TaskCount(), 0u);
}

// A negative interval runs the task every frame, like 0.
TEST_F(TaskTest, NegativeIntervalRunsEveryFrame) {
    FwLuaRun* run = Make("n = 0 function start() t = self:AddTask(function() n = n + 1 end, -1, 5, nil, false) end");
    Frames(3);
    EXPECT_EQ(run->ScriptEnv()->RawGet("n").AsInt(), 3);
    Frames(5);
    EXPECT_EQ(run->ScriptEnv()->RawGet("n").AsInt(), 5);
    EXPECT_EQ(run->TaskCount(), 0u);
    EXPECT_FALSE(log->Contains("AddTask"));
}

// An interval that is not a number is refused with an error line.
TEST_F(TaskTest, BadIntervalsAreRefused) {
    FwLuaRun* run = Make("function start() bad = self:AddTask(function() end, 0/0, 1, nil, false) end");
    Frames(1);
    EXPECT_EQ(run->TaskCount(), 0u);
    EXPECT_TRUE(run->ScriptEnv()->RawGet("bad").IsNil());
    EXPECT_EQ(log->Count("AddTask: the interval"), 1u);
}

}  // namespace
}  // namespace script_test

// The scripts' messenger: Lua functions as listeners of each argument type, removal by the
// same function, and the signature rule shared with component listeners.
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "services/Messenger.h"

namespace services_test {
namespace {

// Listeners are Lua globals that write into `got`, so a test can remove them by name and compare
// one string.
class LuaMessengerTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // Each listener marks its entry with its type. OnAny would show a stray argument as
        // "n:...", and OnI adds math.type, so an integer that arrived as a float would be noticed.
        Run(R"(
            got = {}
            function OnAny(...) got[#got + 1] = table.concat({ "n", ... }, ":") end
            function OnS(s) got[#got + 1] = "s:" .. s end
            function OnF(f) got[#got + 1] = string.format("f:%.2f", f) end
            function OnI(i) got[#got + 1] = "i:" .. math.type(i) .. ":" .. i end
        )");
    }
    // Reading also empties the table, so each check sees only what came after the one before.
    std::string Got() { return Run("local s = table.concat(got, ','); got = {}; return s").AsString(); }
};

TEST_F(LuaMessengerTest, ScriptListenersOfEachTypeHearScriptAndComponentBroadcasts) {
    Run(R"(
        LuaMessenger.AddListener("Go", OnAny)
        LuaMessenger.AddListenerWithString("Say", OnS)
        LuaMessenger.AddListenerWithFloat("Speed", OnF)
        LuaMessenger.AddListenerWithInt("Count", OnI)
        LuaMessenger.Broadcast("Go")
        LuaMessenger.Broadcast("Say", "hi")
        LuaMessenger.BroadcastWithFloat("Speed", 1.5)
        LuaMessenger.BroadcastWithInt("Count", 3)
    )");
    // The plain Broadcast serves two signatures: without an argument it reaches the "Go" listener,
    // with a string the one added by AddListenerWithString.
    EXPECT_EQ(Got(), "n,s:hi,f:1.50,i:integer:3");
    // Typed broadcasts from C++ find the script listeners by event name and argument type, so both
    // sides share one set of listeners.
    Messenger<std::string>::Broadcast("Say", "from a component");
    Messenger<int>::Broadcast("Count", 7);
    EXPECT_EQ(Got(), "s:from a component,i:integer:7");
}

TEST_F(LuaMessengerTest, RemovingWithTheSameFunctionWorks) {
    Run(R"(
        LuaMessenger.AddListenerWithString("Say", OnS)
        LuaMessenger.AddListenerWithString("Say", function(s) got[#got + 1] = "other" end)
        LuaMessenger.RemoveListenerWithString("Say", OnS)
        LuaMessenger.Broadcast("Say", "x")
        LuaMessenger.AddListener("Go", OnAny)
        LuaMessenger.RemoveListener("Go", OnAny)
        LuaMessenger.Broadcast("Go")
    )");
    // The second "Say" listener has the same signature but is another function, so it stays. "Go"
    // has lost its only listener and adds nothing.
    EXPECT_EQ(Got(), "other");
    // Removing the last listener removes the event's entry as well.
    EXPECT_EQ(MessengerInternal::Find("Go"), nullptr);
}

TEST_F(LuaMessengerTest, IntListenerOnAStringEventOfAComponentRaisesTheSignatureError) {
    Messenger<std::string>::AddListener("Step", Messenger<std::string>::Callback([](std::string) {}));
    // pcall receives the function and its arguments separately; the C++ exception comes back as
    // the message in `msg`.
    std::string message = Run(R"(
        local ok, msg = pcall(LuaMessenger.AddListenerWithInt, "Step", OnI)
        return msg
    )").AsString();
    EXPECT_NE(message.find("Attempting to add listener with inconsistent signature for event type Step. Current "
                           "listeners have type Callback<string> and listener being added has type Callback<int>"),
              std::string::npos)
        << message;
    // Broadcasting the wrong type from a script is refused the same way.
    message = Run("local ok, msg = pcall(LuaMessenger.BroadcastWithInt, 'Step', 1) return msg").AsString();
    EXPECT_NE(message.find("Broadcasting message Step but listeners have a different signature than the broadcaster."),
              std::string::npos)
        << message;
}

}  // namespace
}  // namespace services_test

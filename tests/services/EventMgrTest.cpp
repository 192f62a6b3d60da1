// The event bus: key translation, registration and its duplicate rule, the removal forms,
// and the visiting rule of a send that handlers change while it runs.
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "engine/lua/LuaError.h"

namespace services_test {
namespace {

using engine::Value;

// Handlers report to two places: Lua ones to the global table `calls`, native ones to the member
// `native`. Reading Calls() empties the first, but `native` keeps growing until a test clears it.
class EventMgrTest : public ServicesTest {
protected:
    void SetUp() override {
        // The base class goes first because the script below needs its Lua environment.
        ServicesTest::SetUp();
        // Lua handlers record their name (and what they saw) in `calls`.
        Run(R"(
            calls = {}
            T1, T2 = {}, {}
            function Rec(name) return function(self, e) calls[#calls + 1] = name end end
            F, G = Rec("F"), Rec("G")
        )");
    }
public:
    // The calls recorded since the last look, comma-separated.
    std::string Calls() { return Run("local s = table.concat(calls, ','); calls = {}; return s").AsString(); }
    // Looks the global up by name and wraps it anew each time. Removing by LuaFn("F") therefore
    // works only because delegates are matched by their Lua function, not by the wrapper object.
    EventHandlerDelegate2Lua LuaFn(const char* name) {
        return EventHandlerDelegate2Lua::FromScript(lua().Get(name).AsFunction());
    }
    // A native handler that records its name in `native`.
    EventHandlerDelegate Native(std::string name) {
        // Records name and data together, so Send("EvtB", 5) reaching "Free" gives "Free:5". The
        // lambda keeps a pointer to the fixture.
        return EventHandlerDelegate([this, name](EvtParam& p) { native.push_back(name + ":" + p.data.ToString()); });
    }
    // Gives 0 both for a missing list and for an empty one; a test that must tell them apart asks
    // ListenersOf itself.
    size_t Count(std::string_view key) {
        const EventMgr::List* list = bus().ListenersOf(key);
        return list ? list->size() : 0;
    }
    std::vector<std::string> native;
};

TEST_F(EventMgrTest, NamesAreTranslatedThroughTheTableCopiedAtCreation) {
    bus().Reg("Renamed", LuaFn("F"), lua().Get("T1"));
    // ListenersOf takes the translated key, so the list is found under "keyR" and not under
    // "Renamed".
    EXPECT_EQ(Count("keyR"), 1u);
    EXPECT_EQ(bus().GetEvtKey("Renamed"), "keyR");
    Run("EventMsg.Renamed = 'other'");  // the copy was taken when the bus was made
    bus().Send("Renamed");
    EXPECT_EQ(Calls(), "F");
    EXPECT_EQ(bus().GetEvtKey("Renamed"), "keyR");
    EXPECT_FALSE(log->Contains("事件没有找到luakey"));
}

TEST_F(EventMgrTest, UntranslatedNameIsUsedAsItStandsAndLoggedOnBothSides) {
    bus().Reg("NotInTable", LuaFn("F"), lua().Get("T1"));
    bus().Send("NotInTable", 1);
    EXPECT_EQ(Calls(), "F");
    // One line comes from Reg and one from Send, as each translates the name for itself.
    EXPECT_EQ(log->Count("事件没有找到luakey，请前往lua脚本EventMgr检查：NotInTable"), 2u);
}

TEST_F(EventMgrTest, EmptyNameDoesNothing) {
    bus().Reg("", LuaFn("F"), lua().Get("T1"));
    bus().Send("");
    EXPECT_EQ(Calls(), "");
    EXPECT_EQ(Count(""), 0u);
    // The empty name is logged by both calls too, but no listener is stored under it.
    EXPECT_EQ(log->Count("事件没有找到luakey，请前往lua脚本EventMgr检查："), 2u);
}

TEST_F(EventMgrTest, WithoutTheScriptTableEveryNameIsUntranslated) {
    // Has to run before this test first uses bus(), because the table is copied when the bus is
    // made.
    Run("EventMsg = nil");
    EXPECT_TRUE(bus().EvtKeyMap().empty());
    EXPECT_EQ(bus().GetEvtKey("EvtA"), "EvtA");
    EXPECT_TRUE(log->Contains("事件没有找到luakey，请前往lua脚本EventMgr检查：EvtA"));
}

TEST_F(EventMgrTest, SameLuaFunctionTwiceIsOneRegistrationWhateverTheTarget) {
    bus().Reg("EvtA", LuaFn("F"), lua().Get("T1"));
    // The target plays no part in the comparison: T2 differs from T1, yet the second registration
    // is dropped.
    bus().Reg("EvtA", LuaFn("F"), lua().Get("T2"));  // a second conversion of the same function
    EXPECT_EQ(Count("EvtA"), 1u);
    bus().Send("EvtA");
    EXPECT_EQ(Calls(), "F");
}

TEST_F(EventMgrTest, HandlerRemovingItselfMakesThatSendSkipTheNext) {
    Run(R"(
        function X(self, e) calls[#calls + 1] = "X"; EventMgr.Instance:UnReg("EvtA", X) end
        Y, Z = Rec("Y"), Rec("Z")
    )");
    for (const char* name : {"X", "Y", "Z"}) bus().Reg("EvtA", LuaFn(name), lua().Get("T1"));
    bus().Send("EvtA");
    // The send walks by index over the live list. X at index 0 removes itself, Y slides into index
    // 0, and the walk goes on to index 1, which is now Z. The second send starts with Y and Z in
    // place and reaches both.
    EXPECT_EQ(Calls(), "X,Z");
    bus().Send("EvtA");
    EXPECT_EQ(Calls(), "Y,Z");
}

// Each UnReg form removes only what matches its one argument (an empty argument, nothing).
TEST_F(EventMgrTest, EachUnRegFormRemovesOnlyWhatMatchesItsArgument) {
    // `lua` is the text expected from Calls() and `native` the expected native records, both after
    // one send that follows the removal.
    struct Case {
        const char* what;
        std::function<void(EventMgrTest&)> unreg;
        const char* lua;
        std::vector<std::string> native;
    };
    // Kept in variables so that the handler passed to UnReg is the very one that was registered.
    EventHandlerDelegate h = Native("H"), h2 = Native("H2");
    // The target row removes across both kinds of handler: F and H2 share T1, so G (target T2) and
    // H (no target) remain.
    const std::vector<Case> cases = {
        {"Lua handler F", [](EventMgrTest& t) { t.bus().UnReg("EvtA", t.LuaFn("F")); }, "G", {"H:1", "H2:1"}},
        {"component handler H", [&](EventMgrTest& t) { t.bus().UnReg("EvtA", h); }, "F,G", {"H2:1"}},
        {"target T1", [](EventMgrTest& t) { t.bus().UnReg("EvtA", t.lua().Get("T1")); }, "G", {"H:1"}},
        {"empty Lua handler", [](EventMgrTest& t) { t.bus().UnReg("EvtA", EventHandlerDelegate2Lua()); }, "F,G",
         {"H:1", "H2:1"}},
        {"empty handler", [](EventMgrTest& t) { t.bus().UnReg("EvtA", EventHandlerDelegate()); }, "F,G",
         {"H:1", "H2:1"}},
        {"empty target", [](EventMgrTest& t) { t.bus().UnReg("EvtA", Value()); }, "F,G", {"H:1", "H2:1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops what the case before left over, so that each case starts from the same four
        // registrations in the same order.
        bus().UnRegByKey("EvtA");
        bus().Reg("EvtA", LuaFn("F"), lua().Get("T1"));
        bus().Reg("EvtA", LuaFn("G"), lua().Get("T2"));
        bus().Reg("EvtA", h, Value());
        bus().Reg("EvtA", h2, lua().Get("T1"));
        c.unreg(*this);
        // Needed because, unlike Calls(), reading `native` does not empty it.
        native.clear();
        bus().Send("EvtA", 1);
        EXPECT_EQ(Calls(), c.lua);
        EXPECT_EQ(native, c.native);
    }
}

TEST_F(EventMgrTest, UnRegAllRemovesThatTargetUnderEveryKeyAndLeavesUntargetedOnes) {
    bus().Reg("EvtA", LuaFn("F"), lua().Get("T1"));
    bus().Reg("EvtA", LuaFn("G"), lua().Get("T2"));
    bus().Reg("EvtB", Native("H"), lua().Get("T1"));
    bus().Reg("EvtB", Native("Free"), Value());
    bus().UnRegAll(Value());  // an empty target removes nothing
    // All four registrations are still there, including "Free", whose own target is empty: an
    // empty target does not match an empty target.
    EXPECT_EQ(Count("EvtA") + Count("EvtB"), 4u);
    bus().UnRegAll(lua().Get("T1"));
    bus().Send("EvtA");
    bus().Send("EvtB", 5);
    // T1 owned F under EvtA and H under EvtB, so one listener survives under each key.
    EXPECT_EQ(Calls(), "G");
    EXPECT_EQ(native, std::vector<std::string>{"Free:5"});
    EXPECT_NE(bus().ListenersOf("EvtA"), nullptr);  // emptied or not, lists stay
}

// UnRegByKey drops the whole list from the bus instead of emptying it. The running send keeps
// walking the old list and still reaches B, while A's new registration of D goes into a fresh list
// that only the next send finds.
TEST_F(EventMgrTest, UnRegByKeyDuringSendFinishesThatSendAndLaterRegistrationsStartANewList) {
    Run(R"(
        D = Rec("D")
        function A(self, e)
            calls[#calls + 1] = "A"
            EventMgr.Instance:UnRegByKey("EvtA")
            EventMgr.Instance:Reg("EvtA", D, T1)
        end
        B = Rec("B")
    )");
    bus().Reg("EvtA", LuaFn("A"), lua().Get("T1"));
    bus().Reg("EvtA", LuaFn("B"), lua().Get("T1"));
    bus().Send("EvtA");
    EXPECT_EQ(Calls(), "A,B");  // D was registered during the send: not called by it
    // Only D is counted; A and B went with the old list.
    EXPECT_EQ(Count("EvtA"), 1u);
    bus().Send("EvtA");
    EXPECT_EQ(Calls(), "D");
}

TEST_F(EventMgrTest, LuaHandlerGetsItsTargetAsSelfAndAFreshParamEachCall) {
    // Lua compares tables by identity, so `e.data == payload` also shows that the table itself is
    // passed on and not a copy. P then overwrites e.data; Q would report false if both calls
    // shared one param.
    Run(R"(
        payload = { n = 1 }
        function P(self, e)
            calls[#calls + 1] = tostring(self == T1) .. ":" .. tostring(e.data == payload)
            e.data = "changed"
        end
        function Q(self, e) calls[#calls + 1] = tostring(self == T2) .. ":" .. tostring(e.data == payload) end
    )");
    bus().Reg("EvtA", LuaFn("P"), lua().Get("T1"));
    bus().Reg("EvtA", LuaFn("Q"), lua().Get("T2"));
    bus().Send("EvtA", lua().Get("payload"));
    EXPECT_EQ(Calls(), "true:true,true:true");
}

TEST_F(EventMgrTest, RegistrationWithBothHandlersIsCalledOnlyThroughItsLuaHandler) {
    bus().Reg("EvtA", Native("H"), LuaFn("F"), lua().Get("T1"));
    bus().Send("EvtA");
    // One call in all: the native handler is neither run as well nor used in place of the Lua one.
    EXPECT_EQ(Calls(), "F");
    EXPECT_TRUE(native.empty());
}

TEST_F(EventMgrTest, HandlerErrorEndsTheSendAndReachesTheSender) {
    Run(R"(
        function Boom(self, e) error("boom " .. tostring(e.data)) end
        Z = Rec("Z")
    )");
    bus().Reg("EvtA", LuaFn("F"), lua().Get("T1"));
    bus().Reg("EvtA", LuaFn("Boom"), lua().Get("T1"));
    bus().Reg("EvtA", LuaFn("Z"), lua().Get("T1"));
    try {
        bus().Send("EvtA", 3);
        // Reached only if Send returns normally, which would mean that the error was swallowed.
        ADD_FAILURE() << "no error";
    } catch (const engine::LuaError& e) {
        EXPECT_NE(std::string(e.what()).find("boom 3"), std::string::npos) << e.what();
    }
    // F ran before the error; Z stands after Boom and is not reached.
    EXPECT_EQ(Calls(), "F");
    // A script sender sees it as a Lua error it can catch.
    EXPECT_EQ(Run("local ok, msg = pcall(function() EventMgr.Instance:Send('EvtA', 4) end) "
                  "return tostring(ok) .. ' ' .. tostring(string.find(msg, 'boom 4') ~= nil)")
                  .AsString(),
              "false true");
    // The second send again runs F and then fails in Boom, so the first error left the
    // registrations as they were.
    EXPECT_EQ(Calls(), "F");
}

TEST_F(EventMgrTest, HandlerOfAnotherEnvironmentIsCalledThroughItsDelegate) {
    // A separate Lua environment with its own globals: `seen` is set there and cannot be read
    // through the fixture's lua().
    engine::LuaEnv other;
    other.DoString("seen = nil; function H(self, e) seen = e.data end", "other");
    bus().Reg("EvtA", EventHandlerDelegate2Lua::FromScript(other.Get("H").AsFunction()), Value());
    // Registered second to show that the send goes on normally after calling into the other
    // environment.
    bus().Reg("EvtA", LuaFn("F"), lua().Get("T1"));
    bus().Send("EvtA", "hello");
    EXPECT_EQ(other.Get("seen").AsString(), "hello");
    EXPECT_EQ(Calls(), "F");
}

}  // namespace
}  // namespace services_test

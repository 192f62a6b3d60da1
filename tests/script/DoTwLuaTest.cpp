// The facade as scripts see it: DoTw from Lua, tween handles and their end, Lua callbacks,
// and a script error in a completion callback.
#include "DoTwFixture.h"
#include "engine/lua/LuaEnv.h"

namespace dotw_test {
namespace {

class DoTwLuaTest : public DoTwFixture {
protected:
    LuaEnv& Env() { return RunEnv::GetLuaEnv(); }
    Value Run(const char* code) { return Env().DoString(code, "DoTwLuaTest"); }
};

TEST_F(DoTwLuaTest, ScriptsMoveDelayAndControlTweens) {
    Node* n = MakeNode("n");
    Env().Set("node", Value(n->GetTransform()));
    Run(R"(
        calls = 0
        DoTw.DelayCall(0.5, function() calls = calls + 1 end)
        tw = DoTw.DoMove(node, Vector3(3, 0, 0), 1, function() moved = true end)
        DoTw.PauseTween(tw, false)
        paused = not tw:IsPlaying()
        DoTw.PlayTween(tw)
        loops = {}
        DoTw.LoopCall(0.25, function() loops[#loops + 1] = Time.time end, 2)
    )");
    EXPECT_TRUE(Env().Get("paused").AsBool());
    RunUntil(2.0);
    EXPECT_EQ(Env().Get("calls").AsInt(), 1);
    EXPECT_TRUE(Env().Get("moved").AsBool());
    EXPECT_EQ(n->GetTransform()->GetPosition(), Vector3(3, 0, 0));
    EXPECT_NEAR(Run("return loops[2]").AsNumber(), 0.5, 1e-6);
    // A finished tween's handle answers as ended, and a new operation on nothing gives nil.
    EXPECT_FALSE(Run("return tw:IsActive()").AsBool());
    Run("tw:Kill(true) DoTw.PauseTween(tw, true)");
    EXPECT_TRUE(Run("return DoTw.DoMove(nil, Vector3(1, 1, 1), 1) == nil").AsBool());
    EXPECT_TRUE(Run("return DoTw.DoFade(node, 0, 1, 1) == nil").AsBool());
}

TEST_F(DoTwLuaTest, OptionalArgumentsAndEaseNumbersFromScripts) {
    Node* n = MakeNode("n");
    Node* dst = MakeNode("dst");
    dst->GetTransform()->SetPosition({8, 0, 0});
    Env().Set("node", Value(n->GetTransform()));
    Env().Set("dst", Value(dst->GetTransform()));
    Run("DoTw.DoMoveAttach(node, dst, 1, false, nil, 99) DoTw.DoScale(node, 1, 2, 1)");
    RunUntil(0.5);
    EXPECT_NEAR(n->GetTransform()->GetPosition().x, 6.f, 1e-3f);  // 99 is no ease: the default
    RunUntil(1.5);
    EXPECT_EQ(n->GetTransform()->GetLocalScale(), Vector3(2, 2, 2));
}

// A Lua error in a callback is reported where the tween runs it; the game goes on.
TEST_F(DoTwLuaTest, ScriptErrorInACallbackIsLogged) {
    Run(R"(
        DoTw.DelayCall(0.1, function() error("broken callback") end)
        DoTw.DelayCall(0.2, function() after = true end)
    )");
    RunUntil(1.0);
    EXPECT_TRUE(log->Contains("broken callback"));
    EXPECT_TRUE(Env().Get("after").AsBool());
}

TEST_F(DoTwLuaTest, WithFloatHandsNumbersToTheScript) {
    Run(R"(
        seen = {}
        DoTw.DoWithFloat(0, 10, 0.5, function(v) seen[#seen + 1] = v end, function() finished = true end)
    )");
    RunUntil(1.0);
    EXPECT_TRUE(Env().Get("finished").AsBool());
    EXPECT_EQ(Run("return #seen").AsInt(), 30);
    EXPECT_DOUBLE_EQ(Run("return seen[#seen]").AsNumber(), 10.0);
}

}  // namespace
}  // namespace dotw_test

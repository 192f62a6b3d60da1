// A script drives the mini-game effects through LuaCall: floating, the countdown, the elastic
// shot, the eye and the chaser's target.
#include "engine/ui/Text.h"
#include "minigames/ChaseBhv.h"
#include "minigames/CountDown.h"
#include "minigames/ElasticMove.h"
#include "minigames/FloatMove.h"
#include "minigames/FollowingBhv.h"
#include "tests/minigames/MinigameWorld.h"

namespace minigames_test {
namespace {

// Builds one node per effect, hands their transforms to a Lua script as globals, lets the script
// start everything in one go, then runs the clock past the longest effect and checks the results
// from C++.
class MinigameLuaTest : public MinigameWorld {};

TEST_F(MinigameLuaTest, ScriptDrivesEffectsThroughLuaCall) {
    // Bob gets no FloatMove here, so the one found later must come from the script's call.
    Node* bob = Node::Create("Bob");
    auto* clock = Make<CountDown>("Clock");
    clock->textSec = Node::Create("Sec")->AddComponent<Text>();
    auto* shot = Make<ElasticMove>("Shot");
    auto* eye = Make<FollowingBhv>("Eye");
    auto* chaser = Make<ChaseBhv>("Chaser");
    Node* target = Node::Create("Target");
    // At 20 pixels per unit from screen x 200, x 10 lands on the right edge, 400.
    target->GetTransform()->SetPosition({10, 0, 0});
    Frames(1);
    for (auto [name, node] : {std::pair{"bob", bob}, {"clock", clock->GetNode()}, {"shot", shot->GetNode()},
                              {"eye", eye->GetNode()}, {"chaser", chaser->GetNode()}, {"target", target}})
        Env().Set(name, Value(static_cast<Object*>(node->GetTransform())));
    Run(R"(
        log = {}
        LuaCall.SetFloatAndBreath(bob, false, true)
        LuaCall.CountDown(clock, 2, function() log[#log + 1] = "zero" end)
        LuaCall.ElasticMove(shot, Vector3(0, 0, 0), Vector3(5, 0, 0), function() log[#log + 1] = "shot" end)
        LuaCall.EyeFollowObj(eye, target)
        LuaCall.SetTagetTrans(chaser, target)
    )");
    ASSERT_NE(bob->GetComponent<FloatMove>(), nullptr);
    // Three seconds outlasts the countdown of 2, so both callbacks have fired; the log order shows
    // the shot finishing first.
    RunUntil(Time::time() + 3.0);
    EXPECT_EQ(Run("return table.concat(log, ',')").AsString(), "shot,zero");
    EXPECT_NE(bob->GetTransform()->GetPosition().y, 0);
    // A target 200 pixels right of centre, half the 400 width, gives the eye its full 0.1 offset.
    EXPECT_NEAR(Pos(eye).x, 0.1f, 1e-3f);
    EXPECT_EQ(chaser->Target.Get(), target->GetTransform());
    Run("LuaCall.StopFloatAndBreath(bob)");
    // Stopping clears isRun but leaves the component on the node.
    EXPECT_FALSE(bob->GetComponent<FloatMove>()->isRun);
}

}  // namespace
}  // namespace minigames_test

// Timelines driven by scripts through FwLuaRun and LuaCall, and the facade's colour, grid,
// toggle, slider and canvas entries.
#include "tests/script/LuaCallWorld.h"

#include "engine/timeline/SkeletalControlTarget.h"
#include "engine/timeline/TimelinePlayer.h"
#include "engine/timeline/TimelineTypes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIPolygon.h"
#include "engine/ui/WorldText.h"
#include "script/FwLuaRun.h"

namespace luacall_test {
namespace {

// Stands in for a skeletal animation: records the speeds a script gives it.
class SpeedDouble : public Component, public SkeletalControlTarget {
    SPROUT_OBJECT(SpeedDouble, Component)
public:
    std::vector<float> speeds;
    // The component acts for the node it sits on, which lets a script name either the node or the
    // component itself.
    Node* SkeletalNode() const override { return GetNode(); }
    void ClearSkeletalTrack(int) override {}
    bool SetSkeletalAnimation(int, std::string_view, bool) override { return true; }
    void UpdateSkeletalState(float) override {}
    void SetBonesToSetupPose() override {}
    // Appends instead of overwriting, so a test sees repeated calls and their order, not just the
    // final speed.
    void SetSkeletalTimeScale(float s) override { speeds.push_back(s); }
    static void Reflect(TypeBuilder<SpeedDouble>& t) { t.Base<Component>(); }
};

class LuaCallTimelineTest : public LuaCallWorld {
protected:
    // The base SetUp must come first: it resets the world, so the timeline has to be installed
    // again for each test.
    void SetUp() override {
        LuaCallWorld::SetUp();
        // The registry outlives a test, so the type is registered once per process. The Lua
        // environment was refreshed in the base SetUp, before this type existed, and needs a
        // second refresh to see it.
        if (!TypeRegistry::Get().Find("SpeedDouble")) {
            TypeRegistry::Get().Register<SpeedDouble>();
            Env().RefreshTypes();
        }
        InstallTimeline(World::Get());
    }
    // The scenes here declare a player without an asset, so this builds one that holds just a
    // duration and hands it over. Call it after Load and before the first Frames, since the
    // script's start plays the timeline in that first frame.
    TimelinePlayer* Director(Node* root, const char* path, double duration) {
        std::string error;
        auto a = TimelineAsset::FromJson("{\"duration\": " + std::to_string(duration) + "}", "t.timeline.json", nullptr, &error);
        Node* n = root->Find(path);
        auto* p = n->GetComponent<TimelinePlayer>();
        p->SetAssetOwned(a);
        return p;
    }
    // Gives the script's print output, which arrives at Info level, in order. Searching from
    // position 0 for a match at 0 is a starts-with test, so a prefix such as "TL:" keeps unrelated
    // Info lines out of the comparison.
    std::vector<std::string> Printed(std::string_view prefix) const {
        std::vector<std::string> out;
        for (auto& l : log->Texts(LogLevel::Info))
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
};

// Two PlayTimeLine calls before the stop: only the second callback runs, once, with the node;
// a stop listener hears every stop; pause and resume from scripts keep the time.
TEST_F(LuaCallTimelineTest, ScriptPlaysPausesAndHearsTheStop) {
    // The three helpers are stored in _G so that chunks run by the test can call them, while self
    // and Director inside them still resolve in the script that defined them.
    assets.Add("level", R"(
        function start()
            self:PlayTimeLine(Director, function(t) print("TL:first") end)
            self:PlayTimeLine(Director, function(t) print("TL:done " .. t.gameObject.name) end)
            self:RegStopCallBack(Director, function(p) print("TL:stop " .. tostring(LuaCall.TimelineIsPause(p))) end)
        end
        _G.pause = function() LuaCall.TimelinePause(Director) ; return LuaCall.TimelineIsPause(Director) end
        _G.resume = function() LuaCall.TimelineResume(Director) end
        _G.again = function() self:PlayTimeLine(Director) end
    )");
    // The script reaches the node Director_FGO as Director, its name without the suffix.
    Node* root = Load(R"({"nodes": [{"name": "Level", "components": [{"type": "FwLuaRun", "fields": {"luaScripts": [{"asset": "level"}]}}],
        "children": [{"name": "Director_FGO", "components": [{"type": "TimelinePlayer"}]}]}]})");
    TimelinePlayer* p = Director(root, "Director_FGO", 0.5);
    // Ten frames are about 0.17 s, well inside the 0.5 s timeline, so the player is still running
    // when the pause comes.
    Frames(10);
    EXPECT_TRUE(p->IsPlaying());
    EXPECT_TRUE(Run("return pause()").AsBool());
    const double at = p->GetTime();
    // Thirty frames are 0.5 s, enough to finish the timeline had the pause not held it.
    Frames(30);
    EXPECT_DOUBLE_EQ(p->GetTime(), at);
    Run("resume()");
    // About 0.33 s are left, and 40 frames are about 0.67 s, so the timeline ends by itself here.
    // The stop line says true because a stopped player also counts as paused.
    Frames(40);
    EXPECT_EQ(Printed("TL:"), (std::vector<std::string>{"TL:done Director_FGO", "TL:stop true"}));
    // This play passes no callback. The one new line comes from the stop listener, which shows
    // that the earlier "done" callback was dropped after its single run.
    Run("again()");
    Frames(40);
    EXPECT_EQ(Printed("TL:"), (std::vector<std::string>{"TL:done Director_FGO", "TL:stop true", "TL:stop true"}));
    Run("LuaCall.TimelinePlay(nil)");
    EXPECT_TRUE(HasError("LuaCall.TimelinePlay: the timeline player is nil"));
    // A nil player is answered with true as well as an error line, so a script that asks gets a
    // usable boolean.
    EXPECT_TRUE(Run("return LuaCall.TimelineIsPause(nil)").AsBool());
    EXPECT_TRUE(HasError("LuaCall.TimelineIsPause: the timeline player is nil"));
}

// The skeleton forms: play sets each skeleton's speed to 1, pause to 0; a missing list is empty.
TEST_F(LuaCallTimelineTest, PlayAndPauseWithSkeletons) {
    // The first list names the same skeleton twice, once by node and once by component, to show
    // that both forms are accepted. It is not reduced to one entry, so play sets the speed twice.
    assets.Add("skel", R"(
        function start()
            self:PlayTimeLine(Director, { Pip, Pip.gameObject:GetComponent("SpeedDouble") })
            self:PauseTimeLine(Director, { Pip })
            self:PauseTimeLine(Director, nil)
        end)");
    Node* root = Load(R"({"nodes": [{"name": "Level", "components": [{"type": "FwLuaRun", "fields": {"luaScripts": [{"asset": "skel"}]}}],
        "children": [{"name": "Director_FGO", "components": [{"type": "TimelinePlayer"}]},
                     {"name": "Pip_FGO", "components": [{"type": "SpeedDouble"}]}]}]})");
    TimelinePlayer* p = Director(root, "Director_FGO", 1.0);
    Frames(1);
    // The two 1s come from play and the 0 from the first pause. The pause with nil adds no speed
    // and logs no error.
    EXPECT_EQ(root->Find("Pip_FGO")->GetComponent<SpeedDouble>()->speeds, (std::vector<float>{1, 1, 0}));
    EXPECT_TRUE(p->IsPaused());
    // Pausing keeps the graph, whereas a timeline that has run to its end no longer has one.
    EXPECT_TRUE(p->HasGraph());
    EXPECT_TRUE(Errors().empty());
}

// A script's timeline callbacks leave with its node: the player's later stop calls nothing.
TEST_F(LuaCallTimelineTest, CallbacksOfADestroyedScriptNodeAreDropped) {
    // The player sits outside the script's node, under Stage, so it lives on when Ctl is destroyed
    // and could still call back into the script.
    assets.Add("ctl", R"(
        function start()
            local d = LuaCall.FindTheChild(LuaCall.FindTheChild(transform.parent, "Stage"), "Director")
            self:PlayTimeLine(d, function() print("TL:late") end)
            self:RegStopCallBack(d, function() print("TL:late stop") end)
        end)");
    Node* root = Load(R"({"nodes": [{"name": "Root", "children": [
        {"name": "Ctl", "components": [{"type": "FwLuaRun", "fields": {"luaScripts": [{"asset": "ctl"}]}}]},
        {"name": "Stage", "children": [{"name": "Director", "components": [{"type": "TimelinePlayer"}]}]}]}]})");
    TimelinePlayer* p = Director(root, "Stage/Director", 1.0);
    Frames(2);
    // One listener comes from the PlayTimeLine callback and one from RegStopCallBack: both wait on
    // the player's stop event.
    EXPECT_EQ(p->StoppedListenerCount(), 2u);
    Object::Destroy(root->Find("Ctl"));
    // Destruction takes effect within a frame, and the listeners are gone by the end of it.
    Frames(1);
    EXPECT_EQ(p->StoppedListenerCount(), 0u);
    // Seventy frames are about 1.17 s, past the 1.0 s duration. The player has therefore stopped
    // by itself, as its missing graph confirms, and printed nothing.
    Frames(70);
    EXPECT_TRUE(Printed("TL:").empty());
    EXPECT_FALSE(p->HasGraph());
}

// Plain has none of the components asked for, so calls on it show what each getter returns when
// there is nothing to read.
TEST_F(LuaCallTimelineTest, ColoursGridsTogglesSlidersAndCanvases) {
    Node* root = Load(R"({"nodes": [{"name": "Canvas", "transform": {"type": "RectTransform"},
        "components": [{"type": "Canvas", "fields": {"sortingOrder": 3}}], "children": [
        {"name": "Red", "transform": {"type": "RectTransform"}, "components": [{"type": "Image", "fields": {"color": [1, 0, 0, 0.5]}}]},
        {"name": "Grid", "transform": {"type": "RectTransform", "fields": {"sizeDelta": [400, 100]}},
         "components": [{"type": "GridLayoutGroup", "fields": {"cellSize": [50, 80]}}],
         "children": [{"name": "a", "children": [{"name": "old"}]}, {"name": "b"}, {"name": "c"}, {"name": "d"}, {"name": "e"}, {"name": "f"}]},
        {"name": "Tog", "components": [{"type": "Toggle"}]},
        {"name": "Plain"}]}]})");
    Env().Set("canvas", Value(root->GetTransform()));
    // The image's alpha of 0.5 does not appear: the string holds red, green and blue only, without
    // a leading '#'. The setter below does accept one.
    EXPECT_EQ(Run("return LuaCall.GetHexadecimalColorString(LuaCall.FindTheChild(canvas, 'Red'))").ToString(), "FF0000");
    EXPECT_EQ(Run("return LuaCall.GetHexadecimalColorString(LuaCall.FindTheChild(canvas, 'Plain'))").ToString(), "000000");
    Run("LuaCall.HexadecimalColorToAim(LuaCall.FindTheChild(canvas, 'Red'), '#00FF80')");
    EXPECT_EQ(Run("return LuaCall.GetHexadecimalColorString(LuaCall.FindTheChild(canvas, 'Red'))").ToString(), "00FF80");

    // The width is shared among the columns: 400 / 4 = 100 replaces the cell width of 50, while
    // the height stays 80. The first four children, a to d, stay active and lose their own
    // children; e and f are hidden.
    Run("LuaCall.InitGridLayout(LuaCall.FindTheChild(canvas, 'Grid'), 4)");
    Frames(1);
    Node* grid = root->Find("Grid");
    EXPECT_FLOAT_EQ(grid->GetComponent<GridLayoutGroup>()->cellSize.x, 100);
    EXPECT_FLOAT_EQ(grid->GetComponent<GridLayoutGroup>()->cellSize.y, 80);
    EXPECT_EQ(grid->Find("a")->GetChildCount(), 0);
    EXPECT_TRUE(grid->Find("d")->GetActiveSelf());
    EXPECT_FALSE(grid->Find("e")->GetActiveSelf());
    Run("LuaCall.InitGridLayout(LuaCall.FindTheChild(canvas, 'Grid'), 0)");
    EXPECT_TRUE(HasError("InitGridLayout: the count must be at least 1"));

    // The last argument of AddTogListener decides whether earlier listeners go. The second call
    // passes true and so replaces the first, which is why one line is heard when the value is set.
    Run(R"(tog = LuaCall.FindTheChild(canvas, 'Tog')
           heard = {}
           LuaCall.AddTogListener(tog, function(on) heard[#heard + 1] = 'first ' .. tostring(on) end, false)
           LuaCall.AddTogListener(tog, function(on) heard[#heard + 1] = 'second ' .. tostring(on) end, true)
           LuaCall.SetToggleValue(tog, true))");
    EXPECT_EQ(Run("return table.concat(heard, ',')").ToString(), "second true");
    EXPECT_TRUE(Run("return LuaCall.GetToggleValue(tog)").AsBool());
    EXPECT_FALSE(Run("return LuaCall.GetToggleValue(LuaCall.FindTheChild(canvas, 'Plain'))").AsBool());
    EXPECT_TRUE(log->Contains("toggle is null!!!"));
    // The node has a toggle but no slider, so the call is reported as an error and changes nothing
    // on the toggle.
    Run("LuaCall.SetSliderValue(tog, 3)");
    EXPECT_TRUE(HasError("slider is Null!!!!!!!"));

    EXPECT_EQ(Run("return LuaCall.GetCanvasSortId(canvas)").AsInt(), 3);
    Run("LuaCall.SetCanvasSortId(canvas, 7)");
    EXPECT_EQ(root->GetComponent<Canvas>()->sortingOrder, 7);
    // Plain lies under a canvas whose order is now 7, yet the answer is 0: the lookup does not
    // climb to a parent canvas.
    EXPECT_EQ(Run("return LuaCall.GetCanvasSortId(LuaCall.FindTheChild(canvas, 'Plain'))").AsInt(), 0);
    EXPECT_TRUE(Run("return LuaCall.GetRootUiRect(LuaCall.FindTheChild(canvas, 'Red')) ~= nil").AsBool());
    EXPECT_TRUE(Run("return LuaCall.GetCanvasGroup(canvas) == nil").AsBool());
}

// 3D text as a text holder, the rich mesh text, the polygon graphic's checked index, shrinking
// and hiding, and the canvas helpers of Util.
TEST_F(LuaCallTimelineTest, WorldTextPolygonScaleAndFadeOutAndUtilHelpers) {
    Node* root = Load(R"({"nodes": [{"name": "Canvas", "transform": {"type": "RectTransform"},
        "components": [{"type": "Canvas", "fields": {"sortingOrder": 5}}], "children": [
        {"name": "Sign", "components": [{"type": "WorldText", "fields": {"text": "old"}}]},
        {"name": "Rich", "components": [{"type": "WorldText", "fields": {"richText": true}}]},
        {"name": "Radar", "transform": {"type": "RectTransform"}, "components": [{"type": "UIPolygon", "fields": {"sides": 5}}]},
        {"name": "Pop"}]}]})");
    Env().Set("canvas", Value(root->GetTransform()));
    EXPECT_EQ(Run("return LuaCall.GetText(canvas, 'Sign')").ToString(), "old");
    Run("LuaCall.SetText(canvas, 'Sign', 'new')");
    EXPECT_EQ(root->Find("Sign")->GetComponent<WorldText>()->GetText(), "new");
    Run("LuaCall.SetMeshText(LuaCall.FindTheChild(canvas, 'Rich'), '<b>Hi</b> <color=#f00>there</color>')");
    auto* rich = root->Find("Rich")->GetComponent<WorldText>();
    EXPECT_EQ(rich->VisibleText(), "Hi there");
    // Sign was loaded without richText, so the mesh form leaves it at "new", which the plain
    // SetText wrote.
    Run("LuaCall.SetMeshText(LuaCall.FindTheChild(canvas, 'Sign'), 'ignored')");  // not a rich text
    EXPECT_EQ(root->Find("Sign")->GetComponent<WorldText>()->GetText(), "new");

    // Corners are numbered from 0, so five sides allow 0 to 4. Index 2 is stored and 5 is refused
    // with an error.
    Run("radar = LuaCall.FindTheChild(canvas, 'Radar') LuaCall.SetPolygonValue(radar, 2, 0.25) LuaCall.SetPolygonValue(radar, 5, 1)");
    auto* poly = root->Find("Radar")->GetComponent<UIPolygon>();
    // Fatal on failure, since the next line would otherwise read beyond the end of the vector.
    ASSERT_GE(poly->VerticesDistances.size(), 3u);
    EXPECT_FLOAT_EQ(poly->VerticesDistances[2], 0.25f);
    EXPECT_TRUE(HasError("UIPolygon on 'Radar': vertex 5 is not one of its 5 corners"));

    // The effect lasts 0.4 s, so 0.25 s is past its middle with the node still active, and 0.5 s
    // is past its end. By then the node is deactivated but still found in the scene, and the
    // callback has received it.
    Run("done = nil LuaCall.ScaleAndFadeOut(LuaCall.FindTheChild(canvas, 'Pop'), 0.4, 1, 0.2, function(n) done = n.name end)");
    RunUntil(0.25);
    EXPECT_LT(root->Find("Pop")->GetTransform()->GetLocalScale().x, 0.7f);  // into the second half
    EXPECT_TRUE(root->Find("Pop")->GetActiveSelf());
    RunUntil(0.5);
    EXPECT_FALSE(root->Find("Pop")->GetActiveSelf());
    EXPECT_EQ(Global("done").ToString(), "Pop");

    // Util reads and writes the same canvas order and text as LuaCall. A canvas without the
    // requested component gives nil, and no error is needed for the script to test it.
    EXPECT_EQ(Run("return Util.GetCanvasSortId(canvas)").AsInt(), 5);
    Run("Util.SetCanvasSortId(canvas, 9) Util.SetText(canvas, 'Sign', 'x')");
    EXPECT_EQ(root->GetComponent<Canvas>()->sortingOrder, 9);
    EXPECT_TRUE(Run("return Util.GetContent(canvas) == nil and Util.GetCanvasGroup(canvas) == nil").AsBool());
}

}  // namespace
}  // namespace luacall_test

// The application as an author meets it: live reload, the error overlay, the back key, exit
// codes, missing pictures and the frame rate. Each test runs a small scene headless.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "app/sprout/App.h"
#include "app/sprout/LiveReload.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Bitmap.h"
#include "engine/render/MissingPicture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/ErrorOverlay.h"
#include "engine/ui/Font.h"
#include "engine/ui/Presentation.h"
#include "tests/support/TempDir.h"

namespace {

using test_support::TempDir;

// A scene with one FwLuaRun node running scripts/main.lua.
const char* kScriptScene = R"({ "scene": "Main", "nodes": [
  { "name": "Main", "components": [ { "type": "FwLuaRun", "fields": {
      "luaScripts": [ { "asset": "scripts/main.lua" } ], "LuaUpdateTime": 0 } } ] } ] })";

// Runs the application in this process on files each test writes into its own temporary folder,
// with the log captured for checking. Tests that look at single frames use Start and Frames, which
// keep the App in app_; tests that need the exit code build a local App and call Run.
class AppRun : public ::testing::Test {
protected:
    void SetUp() override {
        log_ = std::make_shared<engine::CaptureSink>();
        engine::Log::AddSink(log_);
    }
    void TearDown() override {
        // The app stops while the log sink is still attached, so its last lines are captured too.
        // A test that never called Start has no app here.
        if (app_) app_->Stop();
        app_.reset();
        engine::Log::RemoveSink(log_);
        // Folding and the minimum level belong to the shared Log, not to an App, so they are put
        // back for the next test.
        engine::Log::SetFoldRepeats(false);
        engine::Log::SetMinimumLevel(engine::LogLevel::Info);
    }
    // The common options: a headless 320 by 240 run of Main.scene.json, with assets and data in
    // separate folders. Tests change only what they are about, such as watch or frames.
    sprout::Options Base() {
        sprout::Options o;
        o.assetsDir = dir_.Path() + "/assets";
        o.dataDir = dir_.Path() + "/data";
        o.scene = "Main.scene.json";
        o.headless = true;
        o.width = 320;
        o.height = 240;
        return o;
    }
    // Paths are relative to the assets folder. dir_.Write, used directly by some tests, writes
    // beside it instead.
    void Write(const std::string& path, const std::string& text) { dir_.Write("assets/" + path, text); }
    bool Start(sprout::Options o) {
        app_ = std::make_unique<sprout::App>(std::move(o));
        return app_->Start();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app_->Frame();
    }

    TempDir dir_;
    std::shared_ptr<engine::CaptureSink> log_;
    std::unique_ptr<sprout::App> app_;
};

// The second version of the script adds an awake function, so seeing both of its lines shows that
// the reloaded script goes through awake and start again, not just that its text was read.
TEST_F(AppRun, ChangedScriptIsPickedUpWithinTwoFrames) {
    Write("Main.scene.json", kScriptScene);
    Write("scripts/main.lua", "function start() print('main: version 1') end\n");
    auto o = Base();
    o.watch = true;
    ASSERT_TRUE(Start(o));
    Frames(2);
    ASSERT_TRUE(log_->Contains("main: version 1"));
    Write("scripts/main.lua", "function awake() print('main: awake 2') end\nfunction start() print('main: version 2') end\n");
    Frames(2);
    EXPECT_TRUE(log_->Contains("main: awake 2"));
    EXPECT_TRUE(log_->Contains("main: version 2"));
    // One save must cause one reload; a higher count would mean the watcher took the same change
    // twice.
    EXPECT_EQ(app_->Watcher()->ScriptsReloaded(), 1);
}

TEST_F(AppRun, ScriptWithReloadHookKeepsItsState) {
    Write("Main.scene.json", kScriptScene);
    // The %s is filled with a different word for each version. That changes the file, which
    // triggers the reload, and shows in the output which version ran onReload. "count or 0" keeps
    // an existing count and would begin at 0 only in a new table.
    const char* script = R"(
count = count or 0
function update() count = count + 1 end
function onReload() print("main: %s after " .. count .. " updates") end
)";
    char text[512];
    std::snprintf(text, sizeof text, script, "first");
    Write("scripts/main.lua", text);
    auto o = Base();
    o.watch = true;
    ASSERT_TRUE(Start(o));
    Frames(5);
    std::snprintf(text, sizeof text, script, "reloaded");
    Write("scripts/main.lua", text);
    Frames(2);
    auto lines = log_->Texts(engine::LogLevel::Info);
    bool kept = false;
    // The exact number of updates is not fixed, so any count but 0 passes; 0 would mean that the
    // script got a fresh table.
    for (auto& l : lines)
        if (l.find("main: reloaded after ") == 0 && l != "main: reloaded after 0 updates") kept = true;
    EXPECT_TRUE(kept) << "the table's count should survive the reload";
}

TEST_F(AppRun, ChangedSceneFileReloadsTheScene) {
    Write("Main.scene.json", kScriptScene);
    Write("scripts/main.lua", "function start() print('main: started') end\n");
    auto o = Base();
    o.watch = true;
    ASSERT_TRUE(Start(o));
    Frames(2);
    Write("Main.scene.json", R"({ "scene": "Main", "nodes": [ { "name": "Renamed" } ] })");
    Frames(2);
    EXPECT_EQ(app_->Watcher()->ScenesReloaded(), 1);
    EXPECT_NE(engine::World::Get().Scenes().FindActive("Renamed"), nullptr);
    // The old node must be gone as well: the new scene replaces the old one and is not added
    // beside it.
    EXPECT_EQ(engine::World::Get().Scenes().FindActive("Main"), nullptr);
}

// The overlay is drawn into the screen, so a screenshot shows the error text: each pixel
// where the first line's glyphs are solid is light on the dark panel.
TEST_F(AppRun, ErrorOverlayShowsMessageFileLineAndTraceback) {
    Write("Main.scene.json", kScriptScene);
    // The error is raised on the script's second line, which is why "main:2:" is expected below,
    // while the call comes from start.
    Write("scripts/main.lua", "local function explode()\n  error('boom')\nend\nfunction start() explode() end\n");
    auto o = Base();
    o.width = 800;
    // A headless run shows no overlay by default, so it is asked for here.
    o.errorOverlay = 1;
    ASSERT_TRUE(Start(o));
    Frames(3);
    engine::ErrorOverlay* overlay = engine::ErrorOverlay::Current();
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(overlay->Showing());
    const auto& lines = overlay->Lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_NE(lines[0].find("FwLuaRun on 'Main' start"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("main:2: boom"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("stack traceback"), std::string::npos) << lines[2];
    EXPECT_TRUE(log_->Contains("main:2: boom")) << "the log still gets the error";

    std::string shot = dir_.File("overlay.png");
    ASSERT_TRUE(engine::Presentation::Screenshot(shot));
    engine::Bitmap screen = engine::Bitmap::LoadFile(shot);
    ASSERT_FALSE(screen.Empty());
    engine::Font* font = engine::Font::Default();
    if (!font || !font->IsUsable()) GTEST_SKIP() << "no font installed: the overlay draws no glyphs";
    // The same line is drawn again on its own, with the overlay's size and style, to serve as a
    // mask of where light pixels are expected on the screen.
    engine::Bitmap glyphs = font->RenderLine(lines[1], engine::ErrorOverlay::kTextSize, engine::FontStyle::Normal);
    int solid = 0, shown = 0;
    for (int y = 0; y < glyphs.Height(); ++y)
        for (int x = 0; x < glyphs.Width(); ++x) {
            int sx = engine::ErrorOverlay::LineX() + x, sy = overlay->LineY(1) + y;
            // The fourth byte of a pixel is its alpha. Soft glyph edges are skipped because they
            // blend with the dark panel, and so is text that runs past the screen.
            if (glyphs.Row(y)[x * 4 + 3] < 250 || sx >= screen.Width() || sy >= screen.Height()) continue;
            ++solid;
            const uint8_t* p = screen.Row(sy) + sx * 4;
            if (p[0] > 180 && p[1] > 180 && p[2] > 180) ++shown;
        }
    // Guards the ratio below: with hardly any solid pixels the comparison would prove nothing.
    ASSERT_GT(solid, 20);
    // More than nine tenths must be light: of 200 solid pixels, at least 181.
    EXPECT_GT(shown, solid * 9 / 10) << shown << " of " << solid << " glyph pixels are light";
    // Off the text, the panel is dark.
    const uint8_t* panel = screen.Row(overlay->LineY(1) + 2) + (screen.Width() - 3) * 4;
    // This pixel is the third from the right edge, at the height of the same line. Without this
    // check a screen that is light all over would pass.
    EXPECT_LT(panel[0], 60);
}

TEST_F(AppRun, NoOverlayHeadlessUnlessAsked) {
    Write("Main.scene.json", kScriptScene);
    Write("scripts/main.lua", "function start() error('boom') end\n");
    ASSERT_TRUE(Start(Base()));
    Frames(2);
    EXPECT_EQ(engine::ErrorOverlay::Current(), nullptr);
}

TEST_F(AppRun, UiListenerErrorNamesTheNodePathWithTraceback) {
    Write("Main.scene.json", R"({ "scene": "Main", "nodes": [
      { "name": "UI", "transform": { "type": "RectTransform" },
        "components": [ { "type": "Canvas" }, { "type": "GraphicRaycaster" },
                        { "type": "FwLuaRun", "fields": { "luaScripts": [ { "asset": "scripts/main.lua" } ] } } ],
        "children": [ { "name": "Play_FGO", "transform": { "type": "RectTransform", "fields": { "sizeDelta": [100, 100] } },
                        "components": [ { "type": "Image" }, { "type": "Button" } ] } ] } ] })");
    // The script reaches the node Play_FGO under the name Play. Its listener indexes a nil value,
    // so the error is raised by the click and not at start.
    Write("scripts/main.lua", "function start() LuaCall.RegOnClick(Play, function() local t = nil; return t.x end) end\n");
    // (160, 120) is the middle of the 320 by 240 screen, where the click has to meet the button.
    Write("click.txt", "0.1 click 160 120\n");
    auto o = Base();
    o.input = dir_.File("assets/click.txt");
    ASSERT_TRUE(Start(o));
    // Twelve frames carry the run past the click at 0.1 s.
    Frames(12);
    auto errors = log_->Texts(engine::LogLevel::Error);
    // One single line must begin with the node's path and component type and also hold the script
    // line and the traceback; parts spread over several lines do not count.
    bool named = false;
    for (auto& e : errors)
        if (e.find("UI listener failed on 'UI/Play_FGO' (Button): ") == 0 && e.find("main:1:") != std::string::npos &&
            e.find("stack traceback") != std::string::npos)
            named = true;
    EXPECT_TRUE(named) << (errors.empty() ? "no error line" : errors.back());
}

// Plays the same key press against two scripts. With no listener Escape ends the run early; with a
// listener for EvtBack the script gets the event and the run goes on to its frame limit. Both ways
// end with exit code 0.
TEST_F(AppRun, EscapeQuitsWhenNobodyListensAndIsSentWhenSomebodyDoes) {
    Write("keys.txt", "0.1 key down Escape\n0.15 key up Escape\n");
    struct Case {
        const char* script;
        bool quits;
    };
    const Case cases[] = {
        {"function start() print('main: up') end\n", true},
        {"_G.EventMsg = _G.EventMsg or {}\n_G.EventMsg.EvtBack = 'EvtBack'\n"
         "function start() LuaCall.RegEvt('EvtBack', function() print('main: back pressed') end, _ENV) end\n",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // The captured log outlives each App, so lines of the previous case would otherwise
        // satisfy the checks of this one.
        log_->Clear();
        Write("Main.scene.json", kScriptScene);
        Write("scripts/main.lua", c.script);
        auto o = Base();
        o.input = dir_.File("assets/keys.txt");
        o.frames = 60;
        sprout::App app(o);
        EXPECT_EQ(app.Run(), 0);
        // This line appears only when the frame limit ended the run, so it tells the two endings
        // apart.
        EXPECT_EQ(log_->Contains("stopped after 60 frames"), !c.quits);
        EXPECT_EQ(log_->Contains("main: back pressed"), !c.quits);
        EXPECT_TRUE(log_->Texts(engine::LogLevel::Error).empty());
    }
}

TEST_F(AppRun, FailedScreenshotFailsTheRun) {
    Write("Main.scene.json", R"({ "nodes": [] })");
    auto o = Base();
    o.frames = 2;
    // The folder does not exist, so the picture cannot be written, and the run has to report that
    // through its exit code.
    o.screenshot = dir_.File("no/such/folder/shot.png");
    sprout::App app(o);
    EXPECT_EQ(app.Run(), 1);
    EXPECT_EQ(log_->Count("cannot write the screenshot"), 1u) << "one line, not two";
}

// Replay shots: written to the shots folder, compared with golden pictures; a difference, a
// missing golden picture or a shot the run stopped before fails the run.
TEST_F(AppRun, ReplayShotsAreWrittenAndComparedWithGoldenPictures) {
    Write("Main.scene.json", R"({ "nodes": [] })");
    dir_.Write("replay.txt", "0.05 shot first\n0.10 shot second\n");
    // Plays one complete run and returns its exit code. The shots folder is the same each time, so
    // later runs write over earlier pictures.
    auto run = [&](const std::string& golden, int frames, const std::string& replay) {
        auto o = Base();
        o.frames = frames;
        o.input = dir_.File(replay);
        o.shotsDir = dir_.File("shots");
        o.goldenDir = golden;
        sprout::App app(o);
        return app.Run();
    };
    // The first run has no golden folder and only produces pictures. The scene is empty, so its
    // first shot can serve as the golden picture for both shots.
    ASSERT_EQ(run("", 10, "replay.txt"), 0);
    EXPECT_TRUE(log_->Contains("replay: shot first written to " + dir_.File("shots") + "/first.png"));
    engine::Bitmap first = engine::Bitmap::LoadFile(dir_.File("shots/first.png"));
    ASSERT_EQ(first.Width(), 320);
    std::filesystem::create_directories(dir_.File("golden"));
    ASSERT_TRUE(first.SavePng(dir_.File("golden/first.png")));
    ASSERT_TRUE(first.SavePng(dir_.File("golden/second.png")));

    log_->Clear();
    EXPECT_EQ(run(dir_.File("golden"), 10, "replay.txt"), 0);
    EXPECT_EQ(log_->Count("matches"), 2u);

    // The cases run in order and share the golden folder. Each one replaces or removes second.png,
    // and the last puts the right picture back, so that only the early stop can fail it. first.png
    // stays untouched, which is why the first shot matches in every case.
    struct Case {
        const char* what;
        std::function<void()> change;
        int frames;
        const char* fragment;
    } cases[] = {
        {"one pixel off", [&] {
             engine::Bitmap b = first;
             // Inverts one byte of a single pixel, the smallest kind of difference the comparison
             // has to notice: there is no tolerance for one wrong pixel.
             b.Set(5, 5, b.At(5, 5) ^ 0xff000000u);
             b.SavePng(dir_.File("golden/second.png"));
         }, 10, "shot second differs from"},
        {"another size", [&] { engine::Bitmap(16, 16, 0xff).SavePng(dir_.File("golden/second.png")); }, 10,
         "(320x240 against 16x16)"},
        {"no golden", [&] { std::filesystem::remove(dir_.File("golden/second.png")); }, 10, "has no golden picture"},
        {"stopped first", [&] { first.SavePng(dir_.File("golden/second.png")); }, 4, "shot second was not taken"},
    };
    for (auto& c : cases) {
        c.change();
        log_->Clear();
        EXPECT_EQ(run(dir_.File("golden"), c.frames, "replay.txt"), 1) << c.what;
        EXPECT_TRUE(log_->Contains(c.fragment)) << c.what;
        EXPECT_TRUE(log_->Contains("shot first matches")) << c.what;
    }
    // Updating writes the golden pictures the runs then match.
    std::filesystem::remove_all(dir_.File("golden"));
    // The variable is read from the process environment, so it must be unset after this run;
    // otherwise the last run would write the pictures again instead of comparing them.
    setenv("SPROUT_UPDATE_GOLDENS", "1", 1);
    log_->Clear();
    EXPECT_EQ(run(dir_.File("golden"), 10, "replay.txt"), 0);
    unsetenv("SPROUT_UPDATE_GOLDENS");
    EXPECT_EQ(log_->Count("replay: golden written: " + dir_.File("golden")), 2u);
    log_->Clear();
    EXPECT_EQ(run(dir_.File("golden"), 10, "replay.txt"), 0);
    EXPECT_EQ(log_->Count("matches"), 2u);
}

// Replay times count from the run's first frame however long the start took: the world's
// clock is replaced at start, and the replay counts on the new one.
TEST_F(AppRun, ReplayCountsFromTheFirstFrameOfTheRun) {
    Write("Main.scene.json", kScriptScene);
    Write("scripts/main.lua", "function start() print('scene: up') end\n");
    dir_.Write("replay.txt", "0 wait scene: up\n");
    auto o = Base();
    o.frames = 3;
    o.input = dir_.File("replay.txt");
    engine::World::Reset();
    engine::World::Get();  // a world whose clock starts now...
    std::this_thread::sleep_for(std::chrono::milliseconds(60));  // ...and a slow start after it
    sprout::App app(o);
    EXPECT_EQ(app.Run(), 0);
    // Counted on the old clock, the time would be at least 0.06 s because of the sleep; 0.02 s
    // shows that the replay started with the run.
    EXPECT_TRUE(log_->Contains("input replay line 1: \"scene: up\" at 0.02 s"));
}

TEST_F(AppRun, MissingPictureDrawsTheCheckerboard) {
    Write("Main.scene.json", R"({ "nodes": [ { "name": "Pic",
      "components": [ { "type": "SpriteRenderer", "fields": { "sprite": { "asset": "art/none.png" } } } ] } ] })");
    ASSERT_TRUE(Start(Base()));
    engine::Node* pic = engine::World::Get().Scenes().FindActive("Pic");
    ASSERT_NE(pic, nullptr);
    auto* renderer = pic->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    // The shared placeholder is compared by pointer. It is in place after Start, before any frame
    // has run.
    EXPECT_EQ(renderer->GetSprite(), engine::MissingPicture::GetSprite());
    EXPECT_TRUE(log_->Contains("art/none.png")) << "the error line still names the file";
    engine::Texture* t = engine::MissingPicture::GetTexture();
    // The second pixel is one cell to the right of the first, so the two lie in neighbouring
    // squares.
    EXPECT_NE(t->GetPixel(0, 0), t->GetPixel(engine::MissingPicture::kCell, 0)) << "neighbouring squares differ";
}

// What docs/script-api.md states about a destroyed node, checked as a script sees it.
TEST_F(AppRun, CheckObjExistOnADestroyedNode) {
    Write("Main.scene.json", R"({ "scene": "Main", "nodes": [
      { "name": "Main", "components": [ { "type": "FwLuaRun", "fields": {
          "luaScripts": [ { "asset": "scripts/main.lua" } ], "LuaUpdateTime": 0 } } ], "children": [ { "name": "Box_FGO" } ] } ] })");
    Write("scripts/main.lua", R"(
local frame = 0
function update()
    frame = frame + 1
    if frame == 1 then
        LuaCall.DestroyNode(Box)
        print("same frame: " .. tostring(LuaCall.CheckObjExist(Box)) .. " " .. tostring(LuaCall.CheckExist(Box)))
    elseif frame == 2 then
        print("next frame: " .. tostring(LuaCall.CheckObjExist(Box)) .. " " .. tostring(LuaCall.CheckExist(Box)))
    end
end)");
    ASSERT_TRUE(Start(Base()));
    // The script destroys the node in its first update and looks again in its second. Within the
    // frame of the call both checks still find the node; from the next frame on both report it
    // gone.
    Frames(4);
    EXPECT_TRUE(log_->Contains("same frame: true true"));
    EXPECT_TRUE(log_->Contains("next frame: false false"));
}

TEST_F(AppRun, FrameRateGivenOnTheCommandLineWins) {
    Write("Main.scene.json", R"({ "nodes": [] })");
    struct Case {
        bool given;
        double fps;
        int content;
        double expected;
    };
    // A rate given on the command line beats the content's (30 over 60); otherwise the content's
    // rate is used (24 over 60), and when the content sets 0 the option's default stays (50).
    const Case cases[] = {{true, 30, 60, 30}, {false, 60, 24, 24}, {false, 50, 0, 50}};
    for (const auto& c : cases) {
        auto o = Base();
        o.fps = c.fps;
        o.fpsGiven = c.given;
        sprout::App app(o);
        // The target rate is set after the App is built, so FrameRate has to read it when called
        // and not keep an earlier value.
        engine::Time::SetTargetFrameRate(c.content);
        EXPECT_DOUBLE_EQ(app.FrameRate(), c.expected);
    }
    // The target rate is shared by the process, so it is cleared for the tests that follow.
    engine::Time::SetTargetFrameRate(0);
}

}  // namespace

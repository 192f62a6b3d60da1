// Transitions and screen fitting on the virtual clock (0.02 s frames): the colour fade calling
// back once at full cover and leaving no node or texture behind (a zero length included), the
// camera fitting rules at the screen shapes content targets, zoom steps bouncing between 5 and
// 12, alpha fades at their exact rate, the circle transition's parameters with and without a
// character, the switch file, the scene camera and the facade entries scripts call.
#include <cmath>
#include <filesystem>

#include "content/FileUtils.h"
#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "presentation/AlphaChanger.h"
#include "presentation/CameraAnimationControl.h"
#include "presentation/CameraControl.h"
#include "presentation/CustomCutScene.h"
#include "presentation/FadeModel.h"
#include "presentation/FitCanvas.h"
#include "presentation/FitScreen.h"
#include "presentation/LevelLoadFade.h"
#include "presentation/SceneCamera.h"
#include "script/FwLuaRun.h"
#include "tests/presentation/PresentationWorld.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace transitions_test {
namespace {

class TransitionsTest : public PresentationWorld {};

// Counts the nodes named `name` among the roots of the loaded scenes and the persistent set.
int CountRoots(const std::string& name) {
    int n = 0;
    World::Get().Scenes().ForEachRoot([&](Node* r) { n += r->GetName() == name ? 1 : 0; });
    return n;
}

// The fade covers after 1 s, calls back exactly once there, uncovers over the next second and
// then removes its node and destroys the texture it made; with a length of 0 it does all that
// at once instead of dividing by zero.
TEST_F(TransitionsTest, ColourFadeCallsOnceAtFullCoverAndCleansUp) {
    for (float length : {1.f, 0.f}) {
        int calls = 0;
        float alphaAtCall = -1;
        LevelLoadFade* fade = LevelLoadFade::FadeAndLoadLevel(Delegate<>([&] { ++calls; }), Color(0.2f, 0.4f, 0.6f, 0.5f), length);
        ASSERT_NE(fade, nullptr);
        Ref<LevelLoadFade> ref(fade);
        Ref<Texture> texture(fade->m_FadeTexture.Get());
        ASSERT_TRUE(texture.Get());
        EXPECT_EQ(texture->Width(), 1);
        EXPECT_FLOAT_EQ(texture->GetPixel(0, 0).a, 1);  // the colour's own alpha is not used
        EXPECT_EQ(CountRoots("Fade"), 1);
        if (length > 0) {
            RunFor(0.5);
            EXPECT_NEAR(fade->CurrentAlpha(), 0.5f, 0.03f);
            EXPECT_EQ(calls, 0);
            while (calls == 0) {
                Frames(1);
                alphaAtCall = ref.Get() ? ref->CurrentAlpha() : -1;
            }
            EXPECT_NEAR(Time::time(), 1.0, 0.05);
            EXPECT_FLOAT_EQ(alphaAtCall, 1);
            RunFor(0.5);
            EXPECT_NEAR(ref->CurrentAlpha(), 0.5f, 0.03f);
        }
        RunFor(1.1);
        EXPECT_EQ(calls, 1) << "length " << length;
        EXPECT_FALSE(ref.Get());
        EXPECT_FALSE(texture.Get()) << "the 1 x 1 texture is destroyed";
        EXPECT_EQ(CountRoots("Fade"), 0);
    }
}

// Without a texture the texture form is the white colour fade; a given texture is not owned.
TEST_F(TransitionsTest, TextureFadeWithoutTextureIsWhiteAndKeepsAGivenTexture) {
    int calls = 0;
    LevelLoadFade* fade = LevelLoadFade::FadeAndLoadLevel(Delegate<>([&] { ++calls; }), static_cast<Texture*>(nullptr), 0.2f);
    EXPECT_EQ(fade->m_FadeTexture->GetPixel(0, 0).r, 1);
    RunFor(0.6);
    EXPECT_EQ(calls, 1);
    auto mine = std::make_shared<Texture>(2, 2, Color::Black());
    LevelLoadFade::FadeAndLoadLevel(Delegate<>([&] { ++calls; }), mine.get(), 0.2f);
    RunFor(0.6);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(mine->Width(), 2);  // still alive, and only ours holds it
    EXPECT_EQ(mine.use_count(), 1);
}

TEST_F(TransitionsTest, FitScreenViewportAndSizeByScreenShape) {
    struct Case {
        int w, h;
        Rect rect;
        float size;
    } cases[] = {
        {1024, 768, {0, 0, 1, 1}, 13.2f - 4.15f * (1024.f / 768)},
        {800, 800, {0, 0.125f, 1, 0.75f}, 7.65f},
        {1920, 1080, {0, 0, 1, 1}, 13.2f - 4.15f * (1920.f / 1080)},
        {2560, 1080, {(1 - 2560.f / (1098.f / 1080 * 2560)) / 2, 0, 2560.f / (1098.f / 1080 * 2560), 1}, 5.5f},
    };
    for (const Case& c : cases) {
        Screen(c.w, c.h);
        Node* n = Node::Create("SCamera_FGO");
        auto* cam = n->AddComponent<Camera>();
        n->AddComponent<FitScreen>();
        Frames(1);
        EXPECT_NEAR(cam->rect.x, c.rect.x, 1e-4) << c.w << "x" << c.h;
        EXPECT_NEAR(cam->rect.y, c.rect.y, 1e-4) << c.w << "x" << c.h;
        EXPECT_NEAR(cam->rect.width, c.rect.width, 1e-4) << c.w << "x" << c.h;
        EXPECT_NEAR(cam->rect.height, c.rect.height, 1e-4) << c.w << "x" << c.h;
        EXPECT_NEAR(cam->orthographicSize, c.size, 1e-4) << c.w << "x" << c.h;
        Object::Destroy(n);
        Frames(1);
    }
    EXPECT_NEAR(13.2f - 4.15f * (1024.f / 768), 7.667f, 1e-3);
    EXPECT_NEAR(2560.f / (1098.f / 1080 * 2560), 0.9836f, 1e-3);
}

// A script component with a "start" adds FitScreen to its direct child "SCamera_FGO" with a
// camera, once; no camera child, no fitting.
TEST_F(TransitionsTest, AddFitScreenFindsTheCameraChild) {
    Screen(800, 800);
    Node* root = Node::Create("Level");
    auto* run = root->AddComponent<FwLuaRun>();
    Node* camNode = Node::Create("SCamera_FGO", root->GetTransform());
    auto* cam = camNode->AddComponent<Camera>();
    run->AddFitScreen();
    run->AddFitScreen();
    ASSERT_EQ(camNode->GetComponents<FitScreen>().size(), 1u);
    Frames(1);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 7.65f);
    Node* other = Node::Create("Other");
    Node::Create("Camera", other->GetTransform())->AddComponent<Camera>();
    other->AddComponent<FwLuaRun>()->AddFitScreen();
    EXPECT_EQ(other->GetComponentInChildren<FitScreen>(), nullptr);
}

TEST_F(TransitionsTest, FitCanvasLetterboxesSquareScreensAndRestoresOnDestroy) {
    Screen(800, 800);
    Node* camNode = Node::Create("UiCam");
    auto* cam = camNode->AddComponent<Camera>();
    cam->rect = Rect(0, 0, 1, 1);
    Node* canvasNode = Node::Create("Canvas");
    auto* canvas = canvasNode->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->SetWorldCamera(cam);
    canvasNode->AddComponent<FitCanvas>();
    Frames(1);
    EXPECT_NEAR(cam->rect.height, 0.75f, 1e-5);
    Object::Destroy(canvasNode);
    Frames(1);
    EXPECT_FLOAT_EQ(cam->rect.height, 1);
}

// A long press zooms at once and every 0.03 s by 0.1, turning at 5 and at 12.
TEST_F(TransitionsTest, CameraControlZoomStepsBounceBetweenFiveAndTwelve) {
    Node* n = Node::Create("Cam");
    n->SetTag("MainCamera");
    auto* cam = n->AddComponent<Camera>();
    cam->orthographicSize = 12;
    auto* control = n->AddComponent<CameraControl>();
    Frames(1);
    control->OnLongPress();
    EXPECT_NEAR(cam->orthographicSize, 11.9f, 1e-4);
    int steps = 1;
    while (control->isScale) {
        control->ScaleCamera();
        ++steps;
    }
    EXPECT_FLOAT_EQ(cam->orthographicSize, 5);
    EXPECT_NEAR(steps, 71, 1);  // about 70 steps of 0.1 from 12 to 5
    while (!control->isScale) control->ScaleCamera();
    EXPECT_FLOAT_EQ(cam->orthographicSize, 12);
    // Held by the pointer: 0.5 s to recognise the press, then a step every 0.03 s.
    cam->orthographicSize = 12;
    control->isScale = true;
    control->OnLongPressEnd();
    Input::InjectMouseButton(0, true, Vector2(100, 100));
    RunFor(0.5);
    Frames(1);
    float afterPress = cam->orthographicSize;
    EXPECT_LT(afterPress, 12);
    RunFor(0.3);
    EXPECT_NEAR(afterPress - cam->orthographicSize, 1.0f, 0.21f);  // 10 steps in 0.3 s
    Input::InjectMouseButton(0, false, Vector2(100, 100));
    Frames(1);
    float released = cam->orthographicSize;
    RunFor(0.3);
    EXPECT_FLOAT_EQ(cam->orthographicSize, released);
}

TEST_F(TransitionsTest, CameraControlDragPansWithinBoundsOnlyWhenAllowed) {
    Node* n = Node::Create("Cam");
    n->SetTag("MainCamera");
    n->GetTransform()->SetPosition(Vector3(0, 0, -10));
    auto* cam = n->AddComponent<Camera>();
    auto* control = n->AddComponent<CameraControl>();
    Frames(1);
    control->OnDragStart(Vector2(640, 360));
    control->OnDragMove(Vector2(-100000, 360));  // far to the left: the camera goes right, clamped
    EXPECT_FLOAT_EQ(n->GetTransform()->GetPosition().x, 40);
    CameraControl::SceneScale = false;
    control->OnDragStart(Vector2(640, 360));
    control->OnDragMove(Vector2(100000, 360));
    EXPECT_FLOAT_EQ(n->GetTransform()->GetPosition().x, 40);
    CameraControl::SceneScale = true;
    (void)cam;
}

// ChangeAlpha(1, 0, 2) on a sprite: half way after 1 s, 0 after 2 s, the colour kept; a time
// of 0 sets the alpha at once.
TEST_F(TransitionsTest, AlphaChangerMovesAtItsRateAndFinishesAtOnceForZeroTime) {
    auto detached = Node::CreateDetached("Sprite");
    auto* sprite = detached->AddComponent<SpriteRenderer>();
    sprite->color = Color(0.3f, 0.6f, 0.9f, 1);
    auto* changer = detached->AddComponent<AlphaChanger>();
    changer->changeType = ChangeObjType::SpriteRender;
    changer->fadeInOnEnable = false;
    Node::Attach(std::move(detached), Node::Create("Root"));
    Frames(1);
    changer->ChangeAlpha(1, 0, 2);
    RunFor(1);
    EXPECT_NEAR(sprite->color.a, 0.5f, 0.015f);
    RunFor(1.05);
    EXPECT_FLOAT_EQ(sprite->color.a, 0);
    EXPECT_FALSE(changer->changing);
    EXPECT_FLOAT_EQ(sprite->color.r, 0.3f);
    changer->ChangeAlpha(0.2f, 0.8f, 0);
    EXPECT_FLOAT_EQ(sprite->color.a, 0.8f);
    EXPECT_FALSE(changer->changing);
}

// StartScene: a frame's wait, the circle opening to 1.1 x the diagonal, the hold, the closing
// with the other keyword, then the cut camera's node goes. A type beyond the list shows the
// mask with no character.
TEST_F(TransitionsTest, CircleTransitionRunsItsPhasesWithOrWithoutACharacter) {
    Screen(1280, 720);
    auto mat = std::make_shared<Material>("Custom/CutScene");
    Node* camNode = Node::Create("CutCam");
    auto* cam = camNode->AddComponent<Camera>();
    Node* ui = Node::Create("Raw");
    auto* raw = ui->AddComponent<RawImage>();
    Node* hero = Node::Create("Hero");
    // Configured before it enters the scene, as a loaded scene would be.
    auto detached = Node::CreateDetached("Cut");
    auto* cut = detached->AddComponent<CustomCutScene>();
    cut->cutSceneMat = Ref<Material>(mat.get());
    cut->cutSceneCam = Ref<Camera>(cam);
    cut->rawImg = Ref<RawImage>(raw);
    cut->skelMecList = {Ref<Node>(hero)};
    Node::Attach(std::move(detached), Node::Create("Root"));
    Frames(1);
    EXPECT_FALSE(hero->GetActiveSelf());
    EXPECT_FALSE(ui->GetActiveSelf());
    ASSERT_NE(cam->GetTargetTexture(), nullptr);
    EXPECT_EQ(raw->GetTexture(), cam->GetTargetTexture());
    const float limit = 1.1f * std::sqrt(1280.f * 1280 + 720.f * 720);
    for (int type : {0, 5}) {
        camNode->SetActive(true);
        hero->SetActive(false);
        mat->DisableKeyword("_CIRCLE_MASK_INV");
        cut->StartScene(type, 0.4f, 0.2f);
        Frames(1);
        EXPECT_TRUE(ui->GetActiveSelf());
        EXPECT_EQ(hero->GetActiveSelf(), type == 0);
        EXPECT_TRUE(mat->IsKeywordEnabled("_CIRCLE_MASK_NORMAL"));
        RunFor(0.2);
        Vector4 p = mat->GetVector("_CutSceneParams");
        EXPECT_EQ(p.x, 0);
        EXPECT_EQ(p.y, 1);
        EXPECT_NEAR(p.z, limit * 0.5f, limit * 0.06f);
        RunFor(0.5);
        EXPECT_TRUE(mat->IsKeywordEnabled("_CIRCLE_MASK_INV"));
        EXPECT_FALSE(mat->IsKeywordEnabled("_CIRCLE_MASK_NORMAL"));
        EXPECT_EQ(mat->GetVector("_CutSceneParams").x, 1);
        RunFor(0.4);
        EXPECT_FALSE(camNode->GetActiveSelf());
        EXPECT_FALSE(cut->IsRunning());
    }
}

TEST_F(TransitionsTest, SwitchFileTurnsTheCameraAnimatorOffOnlyWhenFalse) {
    test_support::TempDir dir;
    Application::SetPersistentDataPath(dir.Path());
    struct Case {
        const char* content;  // nullptr: no file
        bool enabled;
    } cases[] = {{nullptr, true}, {R"({"AnimSwitch": true})", true}, {R"({"AnimSwitch": false})", false}, {"not json", true}};
    for (const Case& c : cases) {
        std::filesystem::remove(dir.Path() + "/AnimatonSwitchFile");
        if (c.content) FileUtils::SaveFile(dir.Path(), "AnimatonSwitchFile", c.content);
        Node* n = Node::Create("Cam");
        auto* animator = n->AddComponent<Animator>();
        n->AddComponent<CameraAnimationControl>();
        Frames(1);
        EXPECT_EQ(animator->GetEnabled(), c.enabled) << (c.content ? c.content : "no file");
        Object::Destroy(n);
    }
}

TEST_F(TransitionsTest, SceneCameraRegistersWithTheRunEnvironment) {
    Node* n = Node::Create("SceneCam");
    auto* cam = n->AddComponent<Camera>();
    n->AddComponent<SceneCamera>();
    Frames(1);
    EXPECT_EQ(RunEnv::SceneCamera().Get(), cam);
}

// Scripts reach the fade through LuaCall.SceneCutLevelFade (black) and the real-time player
// through LuaCall.PlayAnimationUnscaleTime.
TEST_F(TransitionsTest, FacadeEntriesReachTheFadeFromLua) {
    Run(R"(
        done = 0
        LuaCall.SceneCutLevelFade(function() done = done + 1 end, 0.1)
    )");
    RunFor(0.5);
    EXPECT_EQ(Run("return done").AsInt(), 1);
    EXPECT_TRUE(Run("return LuaCall.PlayAnimationUnscaleTime ~= nil").AsBool());
    Run("LuaCall.PlayAnimationUnscaleTime(nil)");
}

// DoTw.DoFade on a node with only a 3D model reaches its FadeModel, which never calls back.
TEST_F(TransitionsTest, TweenFacadeFadesAModelThroughFadeModel) {
    Node* n = Node::Create("Model");
    auto* renderer = n->AddComponent<LineRenderer>();  // a renderer that is no sprite
    auto mat = std::make_shared<Material>("Standard");
    mat->SetFloat("_Alpha", 1);
    renderer->SetSharedMaterial(mat.get());
    auto* model = n->AddComponent<FadeModel>();
    int calls = 0;
    DoTw::DoFade(n->GetTransform(), 1, 0, 0.5f, ActionEx([&](engine::Value) { ++calls; }));
    RunFor(1);
    EXPECT_FLOAT_EQ(mat->GetFloat("_Alpha"), 0.3f);
    EXPECT_FLOAT_EQ(model->fadeTime, 0.5f);
    EXPECT_EQ(calls, 0);
    model->ShowModel();
    EXPECT_EQ(mat->renderQueue, 2000);
}

}  // namespace
}  // namespace transitions_test

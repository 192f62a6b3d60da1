// Level navigation on the virtual clock: the map stores "CurrentLevel" only on a step choice
// and reports it on the bus, the marker on the stored level, the L/T naming lines, swipe
// paging (short and long swipes, page 0 and the last page), grid cells by screen size, the
// star panel, the restart on three fingers once per press, and the first level's openers.
#include "engine/physics/BoxCollider2D.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/timeline/SkeletalControlTarget.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "levels/ChangePage.h"
#include "levels/FinishUi.h"
#include "levels/LevelChooseWnd.h"
#include "levels/LevelChooseWndNew.h"
#include "levels/LevelInfo.h"
#include "levels/LevelOneOpen.h"
#include "levels/LevelOneRec.h"
#include "levels/LevelPage.h"
#include "levels/LevelScenes.h"
#include "levels/LevelsTypes.h"
#include "levels/LoadSceneUI.h"
#include "levels/MenuBtn.h"
#include "levels/Restart.h"
#include "presentation/MessengerLevelController.h"
#include "services/EventMgr.h"
#include "services/EvtParam.h"
#include "services/Messenger.h"
#include "tests/presentation/PresentationWorld.h"

using namespace engine;

namespace levels_test {
namespace {

// Fixture for the level tests. LevelScenes and FinishUi keep their state in statics, which outlive
// the world of a single test, so TearDown puts them back; a test that sets more static state has
// to reset it here as well.
class LevelsTest : public PresentationWorld {
protected:
    void RegisterMore(TypeRegistry& r) override { RegisterLevelTypes(r); }
    void TearDown() override {
        // The loader and reloader hooks installed by the tests capture locals of the test body by
        // reference, so none may stay installed into a later test. A leftover isFinish would also
        // break the star panel test, which expects its panel hidden until it raises the flag
        // itself.
        LevelScenes::ResetForTests();
        FinishUi::isFinish = false;
        FinishUi::MyScore = 0;
        PresentationWorld::TearDown();
    }
    static Button* NewButton(const std::string& name, Transform* parent) {
        Node* n = Node::Create(name, parent);
        n->AddComponent<RectTransform>();
        n->AddComponent<Image>();
        return n->AddComponent<Button>();
    }
    // A level map with `levels` level buttons and two step buttons, configured before it
    // enters the scene.
    LevelChooseWndNew* NewMap(int levels) {
        Node* canvas = Node::Create("Canvas");
        std::vector<Ref<Button>> lv, st;
        for (int i = 0; i < levels; ++i) {
            Button* b = NewButton("Level" + std::to_string(i), canvas->GetTransform());
            // Button i stands at x = 100 * i, so a position tells which button was used: the sub
            // menu or marker at x = 300 belongs to level 3. The assertions in the map tests depend
            // on this spacing.
            b->GetNode()->GetTransform()->SetPosition(Vector3(100.f * i, 50, 0));
            lv.emplace_back(b);
        }
        Node* sub = Node::Create("SubMenu", canvas->GetTransform());
        for (int i = 0; i < 2; ++i) st.emplace_back(NewButton("Step" + std::to_string(i), sub->GetTransform()));
        Node* marker = Node::Create("Marker", canvas->GetTransform());
        auto detached = Node::CreateDetached("Map");
        auto* map = detached->AddComponent<LevelChooseWndNew>();
        map->levelBtns = lv;
        map->stepBtns = st;
        map->SubMenu = Ref<Node>(sub);
        map->currentEft = Ref<Node>(marker);
        // Attach takes the node over and leaves `detached` empty, which is why `map` was fetched
        // beforehand. The frame that follows lets the component start with its lists already
        // filled, so the buttons react when a test invokes them.
        Node::Attach(std::move(detached), canvas);
        Frames(1);
        return map;
    }
};

TEST_F(LevelsTest, MapStoresTheLevelOnlyOnAStepChoiceAndReportsIt) {
    std::vector<std::pair<int, int>> got;
    EventMgr::Instance()->Reg("EvtChooseLevel", EventHandlerDelegate([&](EvtParam& p) {
        auto* info = p.data.As<LevelInfo>();
        // ASSERT_NE returns from this handler only, not from the test. With a payload of another
        // type `got` stays empty, and the size check further down ends the test.
        ASSERT_NE(info, nullptr);
        got.emplace_back(info->level, info->step);
    }), Value(1));
    LevelChooseWndNew* map = NewMap(5);
    EXPECT_FALSE(map->SubMenu->GetActiveSelf());
    // Invoke runs the click listeners directly, without pointer input or a frame in between, so
    // the effects can be checked on the next line.
    map->levelBtns[3]->GetOnClick()->Invoke();
    EXPECT_TRUE(map->SubMenu->GetActiveSelf());
    // The sub menu is moved under the clicked button and takes its position, here 100 * 3 = 300.
    // Nothing is stored or reported yet, because a level click only selects.
    EXPECT_EQ(map->SubMenu->GetTransform()->GetParent(), map->levelBtns[3]->GetNode()->GetTransform());
    EXPECT_NEAR(map->SubMenu->GetTransform()->GetPosition().x, 300, 1e-3);
    EXPECT_FALSE(LocalStorage::Instance().HasKey("CurrentLevel"));
    EXPECT_TRUE(got.empty());
    // The step click completes the choice: the level comes from the earlier click on button 3 and
    // the step from this button's index, which gives the pair (3, 1).
    map->stepBtns[1]->GetOnClick()->Invoke();
    EXPECT_EQ(LocalStorage::Instance().GetInt("CurrentLevel"), 3);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], std::make_pair(3, 1));
    EXPECT_TRUE(map->SubMenu->GetActiveSelf());  // stays open
    map->CloseSubMenu();
    EXPECT_FALSE(map->SubMenu->GetActiveSelf());
    // Index 9 lies beyond the five buttons, so the call has to return without touching the list.
    map->SetLevelBtnActive(9, false);  // ignored
    map->SetLevelBtnActive(1, false);
    EXPECT_FALSE(map->levelBtns[1]->GetNode()->GetActiveSelf());
}

// The marker starts on the stored level; a stored level beyond the buttons leaves it alone.
TEST_F(LevelsTest, MarkerStartsOnTheStoredLevel) {
    // The level must be stored before the map is built, since the marker is placed while the map
    // starts. Level 2 puts it at x = 100 * 2 = 200.
    LocalStorage::Instance().SetInt("CurrentLevel", 2);
    LevelChooseWndNew* map = NewMap(4);
    EXPECT_EQ(map->m_chooedLevelID, 2);
    EXPECT_NEAR(map->currentEft->GetTransform()->GetPosition().x, 200, 1e-3);
    LocalStorage::Instance().SetInt("CurrentLevel", 7);
    // A second map with its own canvas and marker; the first one stays in the scene. Level 7 has
    // no button among 0 to 3, so this marker keeps the x = 0 it was created with.
    LevelChooseWndNew* other = NewMap(4);
    EXPECT_NEAR(other->currentEft->GetTransform()->GetPosition().x, 0, 1e-3);
}

TEST_F(LevelsTest, NamingRuleLinesForLevelAndTestButtons) {
    struct Case {
        const char* name;
        const char* line;
        bool ok;
    } cases[] = {{"L12", "进入关卡12", true},
                 {"Btn_L3", "Btn_进入关卡3", true},
                 {"TL1", "T进入关卡1", true},
                 {"T7", "进入测试关卡7", true},
                 {"Btn7", "预制体命名错误：关卡按钮应以 L/T 开头 ", false}};
    // NamingRule fills `line` on failure too, so both results are compared. A capital L is
    // replaced where it stands and the text around it is kept, as in Btn_L3, and it wins over a T,
    // as in TL1. Case matters: the small t in Btn7 does not count as a T.
    for (const Case& c : cases) {
        std::string line;
        EXPECT_EQ(LevelChooseWnd::NamingRule(c.name, line), c.ok) << c.name;
        EXPECT_EQ(line, c.line) << c.name;
    }
    // Through the window: the shown page's buttons log their lines; a missing range is refused.
    Node* root = Node::Create("Wnd");
    Node* page0 = Node::Create("Page0", root->GetTransform());
    Node* page1 = Node::Create("Page1", root->GetTransform());
    Button* b = NewButton("L5", page1->GetTransform());
    auto detached = Node::CreateDetached("Window");
    auto* wnd = detached->AddComponent<LevelChooseWnd>();
    wnd->Levels = {Ref<Node>(page0), Ref<Node>(page1)};
    Node::Attach(std::move(detached), root);
    Frames(1);
    EXPECT_TRUE(page0->GetActiveSelf());
    EXPECT_FALSE(page1->GetActiveSelf());
    // The click is tested only after its page is shown. L5 sits on page 1, which was inactive
    // until this call.
    wnd->ChooseLevelRange(1);
    b->GetOnClick()->Invoke();
    EXPECT_TRUE(log->Contains("进入关卡5"));
    // With two pages the valid ranges are 0 and 1, so an index equal to the count is already
    // refused. Page 1 must stay visible, which shows that the check comes before any page is
    // switched.
    wnd->ChooseLevelRange(2);
    EXPECT_TRUE(log->Contains("Levels Count Is Not Enough ! count is :  2  ||   index is :  2"));
    EXPECT_TRUE(page1->GetActiveSelf());
}

class ChangePageTest : public LevelsTest {
protected:
    // Pages stand 1280 apart inside the content, so page i is in view when the content's x is
    // -1280 * i. The positions and lists are set before the pager is attached, as it reads them
    // when it starts.
    ChangePage* NewStrip(int pages) {
        Node* canvas = Node::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        Node* content = Node::Create("Content", canvas->GetTransform());
        auto* contentRect = content->AddComponent<RectTransform>();
        std::vector<Ref<RectTransform>> bgs;
        for (int i = 0; i < pages; ++i) {
            Node* p = Node::Create("Page" + std::to_string(i), content->GetTransform());
            auto* r = p->AddComponent<RectTransform>();
            r->SetAnchoredPosition(Vector2(1280.f * i, 0));
            bgs.emplace_back(r);
        }
        auto detached = Node::CreateDetached("Pager");
        auto* pager = detached->AddComponent<ChangePage>();
        pager->content = Ref<RectTransform>(contentRect);
        pager->Bgs = bgs;
        Node::Attach(std::move(detached), canvas);
        Frames(1);
        return pager;
    }
    // Presses, moves in five equal parts with a frame after each, and releases: 900 to 400 passes
    // 800, 700, 600, 500 and 400. The closing 1.5 s give the content time to come to rest before a
    // test reads its position.
    void Swipe(float fromX, float toX) {
        Input::InjectMouseButton(0, true, Vector2(fromX, 300));
        Frames(1);
        for (int i = 1; i <= 5; ++i) {
            Input::InjectMouseMove(Vector2(fromX + (toX - fromX) * i / 5, 300));
            Frames(1);
        }
        Input::InjectMouseButton(0, false, Vector2(toX, 300));
        Frames(1);
        RunFor(1.5);
    }
    static float X(ChangePage* p) { return p->content->GetAnchoredPosition().x; }
};

TEST_F(ChangePageTest, ShortAndLongSwipesAndTheEnds) {
    ChangePage* pager = NewStrip(3);
    // The leftmost content position belongs to the last page: -1280 * 2 = -2560 for three pages.
    EXPECT_FLOAT_EQ(pager->m_xMin, -2560);
    Swipe(900, 800);  // 100 px < 128 px: back to page 0
    EXPECT_EQ(pager->currentPageIndex, 0);
    EXPECT_NEAR(X(pager), 0, 1);
    Swipe(400, 900);  // to the right on page 0: stays on page 0
    EXPECT_EQ(pager->currentPageIndex, 0);
    // A leftward swipe of 500 px is over the 128 px limit and turns exactly one page, however far
    // beyond the limit it goes.
    Swipe(900, 400);
    EXPECT_EQ(pager->currentPageIndex, 1);
    EXPECT_NEAR(X(pager), -1280, 1);
    Swipe(900, 400);  // the last page is reachable
    EXPECT_EQ(pager->currentPageIndex, 2);
    EXPECT_NEAR(X(pager), -2560, 1);
    Swipe(900, 400);  // nothing beyond it
    EXPECT_EQ(pager->currentPageIndex, 2);
    Swipe(400, 900);
    EXPECT_EQ(pager->currentPageIndex, 1);
    // With true as second argument the content jumps at once; its position is read without running
    // a frame.
    pager->GotoPage(0, true);
    EXPECT_FLOAT_EQ(X(pager), 0);
    pager->GotoPage(5, true);  // refused
    EXPECT_EQ(pager->currentPageIndex, 0);
}

// Without pages the component logs its error and then stays idle instead of indexing them.
TEST_F(ChangePageTest, NoPagesLogsAndIdles) {
    ChangePage* pager = NewStrip(0);
    EXPECT_TRUE(log->Contains("ChangePage 脚本上的 BGs 不能为 0 ！！！"));
    // At 800 px this swipe would turn a page on a filled strip. Here the index has to stay 0, and
    // no page may be looked up in the empty list.
    Swipe(900, 100);
    EXPECT_EQ(pager->currentPageIndex, 0);
}

TEST_F(LevelsTest, LevelPageCellsByScreenSize) {
    struct Case {
        int w, h;
        Vector2 cell;
    } cases[] = {{1920, 1080, {640, 540}}, {2340, 1080, {780, 540}}, {1280, 720, {426 * 1.5f, 540}}};
    for (const Case& c : cases) {
        // The screen size is set before the page is created, so the page's first frame already
        // works with it.
        Screen(c.w, c.h);
        Node* n = Node::Create("Page");
        n->AddComponent<RectTransform>();
        auto* grid = n->AddComponent<GridLayoutGroup>();
        n->AddComponent<LevelPage>();
        Frames(1);
        EXPECT_NEAR(grid->cellSize.x, c.cell.x, 1e-3) << c.w;
        EXPECT_NEAR(grid->cellSize.y, c.cell.y, 1e-3) << c.w;
    }
}

TEST_F(LevelsTest, FinishPanelShowsStarsForTheScoreOnce) {
    Node* root = Node::Create("Finish");
    // Every node made here starts inactive, so one found active later was switched on by the
    // panel.
    auto mk = [&](const char* name) {
        Node* n = Node::Create(name, root->GetTransform());
        n->SetActive(false);
        return n;
    };
    Node* panel = mk("Panel");
    Node *b1 = mk("b1"), *b2 = mk("b2"), *b3 = mk("b3"), *s1 = mk("s1"), *s2 = mk("s2"), *s3 = mk("s3");
    auto* ui = root->AddComponent<FinishUi>();
    ui->Panel = Ref<Node>(panel);
    ui->Star_base1 = Ref<Node>(b1), ui->Star_base2 = Ref<Node>(b2), ui->Star_base3 = Ref<Node>(b3);
    ui->Star1 = Ref<Node>(s1), ui->Star2 = Ref<Node>(s2), ui->Star3 = Ref<Node>(s3);
    Frames(2);
    EXPECT_FALSE(panel->GetActiveSelf());
    // The score is set before the flag, because the panel picks its stars in the frame that sees
    // the flag. Score 2 shows stars 1 and 2 and, for the missing third, its base; the bases under
    // earned stars stay hidden.
    FinishUi::MyScore = 2;
    FinishUi::isFinish = true;
    Frames(1);
    EXPECT_TRUE(panel->GetActiveSelf());
    EXPECT_TRUE(s1->GetActiveSelf() && s2->GetActiveSelf() && b3->GetActiveSelf());
    EXPECT_FALSE(s3->GetActiveSelf() || b1->GetActiveSelf() || b2->GetActiveSelf());
    // isShow is false while the panel is visible, so it can't be used to ask whether the panel is
    // up.
    EXPECT_FALSE(ui->isShow);
    // The menu button clears the flag and asks for scene 0.
    int loaded = -1;
    LevelScenes::SetLoader(Delegate<int>([&](int i) { loaded = i; }));
    auto* menu = Node::Create("Menu")->AddComponent<MenuBtn>();
    menu->Act();
    EXPECT_EQ(loaded, 0);
    EXPECT_FALSE(FinishUi::isFinish);
}

// More than two touches reload the current scene once per press, not every frame held.
TEST_F(LevelsTest, RestartReloadsOncePerThreeFingerPress) {
    int reloads = 0;
    LevelScenes::SetReloader(Delegate<>([&] { ++reloads; }));
    Node::Create("Restart")->AddComponent<Restart>();
    Frames(1);
    // Fingers 0, 1 and 2 go down together at x = 100, 150 and 200, the smallest number of touches
    // above two. Holding them for ten frames must still count as one press.
    for (int f = 0; f < 3; ++f) Input::InjectTouch(f, PlatformEventType::TouchDown, Vector2(100.f + f * 50, 100));
    Frames(10);
    EXPECT_EQ(reloads, 1);
    // Lifting one finger leaves two touches, which ends the press and arms the restart again. The
    // frames in between matter: without them the component would not see the count drop before the
    // finger returns.
    Input::InjectTouch(2, PlatformEventType::TouchUp, Vector2(200, 100));
    Frames(2);
    Input::InjectTouch(2, PlatformEventType::TouchDown, Vector2(200, 100));
    Frames(2);
    EXPECT_EQ(reloads, 2);
    // An empty delegate removes the hook. ReloadCurrent then logs a line instead of calling it.
    LevelScenes::SetReloader({});
    LevelScenes::ReloadCurrent();
    EXPECT_TRUE(log->Contains("LevelScenes: no reloader"));
}

TEST_F(LevelsTest, LoadingWalkEatsItemsAndStartsOver) {
    Node* root = Node::Create("Loading");
    std::vector<Ref<RectTransform>> items;
    for (int i = 0; i < 3; ++i) {
        auto* r = Node::Create("Lemon", root->GetTransform())->AddComponent<RectTransform>();
        r->SetAnchoredPosition(Vector2(100.f * i, 0));
        items.emplace_back(r);
    }
    auto* monkey = Node::Create("Monkey", root->GetTransform())->AddComponent<RectTransform>();
    auto detached = Node::CreateDetached("Walk");
    auto* walk = detached->AddComponent<LoadSceneUI>();
    walk->Lemons = items;
    walk->Monkey = Ref<RectTransform>(monkey);
    walk->aniTime = 0.5f;
    Node::Attach(std::move(detached), root);
    // Items 100 apart at 0.5 s each make 200 units per second, so after 1.05 s the monkey is near
    // 210, just past the last item at 200.
    RunFor(1.05);
    EXPECT_FALSE(items[0]->GetNode()->GetActiveSelf());
    EXPECT_NEAR(monkey->GetAnchoredPosition().x, 210, 5);
    RunFor(1.5);  // all three eaten, then the walk starts over
    EXPECT_TRUE(items[2]->GetNode()->GetActiveSelf());
    // ReStart needs at least two items; with one left it logs the line and doesn't walk.
    walk->Lemons.resize(1);
    walk->ReStart();
    EXPECT_TRUE(log->Contains("Lemons Count < 2 "));
}

// A skeletal stand-in for the vines and the monkey.
class SkelStandIn : public Component, public SkeletalControlTarget {
    SPROUT_OBJECT(SkelStandIn, Component)
public:
    std::vector<std::string> played;
    Node* SkeletalNode() const override { return GetNode(); }
    void ClearSkeletalTrack(int) override {}
    // Records the animation name and reports success; track and loop flag are ignored. The name is
    // stored as a string because the view may not outlive the call.
    bool SetSkeletalAnimation(int, std::string_view a, bool) override {
        played.emplace_back(a);
        return true;
    }
    void UpdateSkeletalState(float) override {}
    void SetBonesToSetupPose() override {}
    void SetSkeletalTimeScale(float) override {}
    static void Reflect(TypeBuilder<SkelStandIn>& t) { t.Base<Component>(); }
};

class OpenerTest : public LevelsTest {
protected:
    void RegisterMore(TypeRegistry& r) override {
        // This override replaces the one in LevelsTest, so it has to call it, or the level types
        // would not be registered for these tests.
        LevelsTest::RegisterMore(r);
        r.Register<SkelStandIn>();
    }
};

// Three vines: the monkey sways on two and rides the third up; "SetPlayableAsset" 0 comes
// 5.2 s after the camera starts to move, and the opener's node then deactivates.
TEST_F(OpenerTest, OpeningClimbsSwaysAndStartsTheTimeline) {
    std::vector<std::pair<std::string, double>> got;
    double cameraStart = -1;
    // The delegates are named variables because the same ones are handed to RemoveListener at the
    // end. Each entry keeps the virtual time of its message, so both order and distance can be
    // checked.
    Delegate<int> onAsset([&](int i) { got.emplace_back("SetPlayableAsset " + std::to_string(i), Time::time()); });
    Delegate<std::string> onCut([&](std::string s) { got.emplace_back("CutScene " + s, Time::time()); });
    Delegate<std::string> onVoice([&](std::string s) { got.emplace_back("PlayLangSound " + s, Time::time()); });
    Messenger<int>::AddListener("SetPlayableAsset", onAsset);
    Messenger<std::string>::AddListener("CutScene", onCut);
    Messenger<std::string>::AddListener("PlayLangSound", onVoice);
    Node* root = Node::Create("Level");
    Node* camNode = Node::Create("Cam", root->GetTransform());
    camNode->GetTransform()->SetPosition(Vector3(0, 0, -10));
    auto* cam = camNode->AddComponent<Camera>();
    std::vector<Ref<Component>> vines;
    std::vector<Ref<Node>> grabs;
    for (int i = 0; i < 3; ++i) {
        Node* v = Node::Create("Vine" + std::to_string(i), root->GetTransform());
        // Vines stand at x = 0, 2 and 4 with a grab point one unit above each. The camera target
        // at (4, 5) lies above the third vine.
        v->GetTransform()->SetPosition(Vector3(2.f * i, 0, 0));
        vines.emplace_back(v->AddComponent<SkelStandIn>());
        Node* g = Node::Create("Grab", v->GetTransform());
        g->GetTransform()->SetLocalPosition(Vector3(0, 1, 0));
        grabs.emplace_back(g);
    }
    Node* monkey = Node::Create("Monkey", root->GetTransform());
    auto* monkeySkel = monkey->AddComponent<SkelStandIn>();
    Node* target = Node::Create("Target", root->GetTransform());
    target->GetTransform()->SetPosition(Vector3(4, 5, 0));
    auto detached = Node::CreateDetached("Opening");
    auto* open = detached->AddComponent<LevelOneOpen>();
    open->rattan = vines;
    open->rattnPos = grabs;
    open->climMonkey = Ref<Component>(monkeySkel);
    open->opCameraTarget = Ref<Node>(target);
    open->opCam = Ref<Camera>(cam);
    Node* openNode = Node::Attach(std::move(detached), root);
    // Runs until all three messages have arrived; the limit of 1200 frames keeps a stuck opening
    // from looping forever.
    for (int i = 0; i < 1200 && got.size() < 3; ++i) {
        Frames(1);
        // The camera starts at x = 0, and its movement shows only after the frame that made it, so
        // one step is taken off to get the time the movement began. The check on cameraStart < 0
        // keeps the first such moment.
        if (cameraStart < 0 && camNode->GetTransform()->GetPosition().x > 0.001f) cameraStart = Time::time() - kStep;
    }
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].first, "PlayLangSound 1_R_O_01");
    EXPECT_EQ(got[1].first, "CutScene 0");
    EXPECT_EQ(got[2].first, "SetPlayableAsset 0");
    EXPECT_NEAR(got[2].second - cameraStart, 5.2, 0.1);
    EXPECT_FALSE(openNode->GetActiveSelf());
    auto* v0 = static_cast<SkelStandIn*>(vines[0].Get());
    auto* v2 = static_cast<SkelStandIn*>(vines[2].Get());
    // The first vine sways with the monkey and ends in its resting animation. The third has no
    // animation played on it at all, even though the monkey rides it up.
    EXPECT_EQ(v0->played, (std::vector<std::string>{"swayed1", "swayed2", "stand"}));
    EXPECT_TRUE(v2->played.empty());
    EXPECT_NEAR(cam->orthographicSize, 2.6f, 1e-3);
    EXPECT_EQ(monkeySkel->played.back(), "hang-up");
    // The monkey ends up as a child of the opening's own node, no longer of a vine or of the level
    // root.
    EXPECT_EQ(monkey->GetTransform()->GetParent(), openNode->GetTransform());
    Messenger<int>::RemoveListener("SetPlayableAsset", onAsset);
    Messenger<std::string>::RemoveListener("CutScene", onCut);
    Messenger<std::string>::RemoveListener("PlayLangSound", onVoice);
}

// With the opening node inactive the level's timeline goes on at once; Continue during the
// interlude lets it end after the monster left, after it hides "sicon".
TEST_F(OpenerTest, InactiveOpeningPlaysAtOnceAndContinueEndsTheInterlude) {
    int plays = 0;
    Delegate<> onPlay([&] { ++plays; });
    Messenger<>::AddListener("Play", onPlay);
    Node* root = Node::Create("Level");
    Node* opening = Node::Create("Opening", root->GetTransform());
    // Must be inactive before the component is attached, because the choice between waiting and
    // playing falls as it starts: one frame later "Play" has been sent once.
    opening->SetActive(false);
    Node* monster = Node::Create("Monster", root->GetTransform());
    auto* monsterAnim = monster->AddComponent<Animator>();
    monster->SetActive(false);
    Node::Create("sicon", root->GetTransform());
    auto detached = Node::CreateDetached("Rec");
    auto* rec = detached->AddComponent<LevelOneRec>();
    rec->sceneOpen = Ref<Node>(opening);
    rec->animMonster = Ref<Animator>(monsterAnim);
    Node::Attach(std::move(detached), root);
    Frames(1);
    EXPECT_EQ(plays, 1);
    Node* icon = Node::Create("Icon", root->GetTransform());
    // OnSup hides the icon it is given at once and starts the interlude; the monster appears only
    // later, within the 2.6 s run below.
    rec->OnSup(icon);
    EXPECT_FALSE(icon->GetActiveSelf());
    RunFor(2.6);
    EXPECT_TRUE(monster->GetActiveSelf());
    EXPECT_TRUE(rec->GetCSup());
    // Continue doesn't stop the interlude on the spot. It is only allowed to finish, so the test
    // runs another 6 s before it expects the monster gone and InterludeRunning false.
    rec->Continue();
    EXPECT_TRUE(rec->s);
    RunFor(6);
    EXPECT_FALSE(monster->GetActiveSelf());
    EXPECT_FALSE(rec->InterludeRunning());
    // This second call comes with no interlude running and takes the other path, the one that
    // hides "sicon". FindActive skips inactive nodes, so null here means hidden, not destroyed.
    rec->Continue();
    EXPECT_EQ(World::Get().Scenes().FindActive("sicon"), nullptr);
    EXPECT_TRUE(log->Contains("Continue"));
    Messenger<>::RemoveListener("Play", onPlay);
}

// Scripts see the windows: a Lua-level run of the map reporting through the bus.
TEST_F(LevelsTest, LuaDrivesTheMapAndTheSceneHooks) {
    LevelChooseWndNew* map = NewMap(3);
    lua().Set("map", Value(map));
    // The level button comes before the step, as in the C++ test, since only the step stores the
    // level. loadedIndex is a Lua global on purpose: the loader sets it, and the separate Run
    // below reads it back.
    Run(R"(
        EventMsg = EventMsg or {}
        chosen = nil
        LevelScenes.SetLoader(function(i) loadedIndex = i end)
        map:ChooseLevelBtn(2)
        map:ChooseLevelStep(0)
        FinishUi.MyScore = 3
        FinishUi.isFinish = true
        LevelScenes.LoadScene(4)
    )");
    EXPECT_EQ(LocalStorage::Instance().GetInt("CurrentLevel"), 2);
    EXPECT_EQ(Run("return loadedIndex").AsInt(), 4);
    // Lua writes to the same statics that C++ reads, so TearDown has to clear them after this test
    // too.
    EXPECT_EQ(FinishUi::MyScore, 3);
    EXPECT_TRUE(FinishUi::isFinish);
}

}  // namespace
}  // namespace levels_test

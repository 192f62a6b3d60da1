// UI windows: replacement of a single window, drawing levels compacted after nine windows
// (fixed levels kept), numbered dialogs, guides replacing by key, CloseAll and what it keeps,
// the toast queue's timings (no overlap, automatic display time) and the web view's addresses.
#include "tests/services/AudioUiWorld.h"

#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/NodeText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/UiMgr.h"
#include "services/UiTip.h"
#include "services/WebviewController.h"
#include "tests/support/TempDir.h"

namespace audioui_test {
namespace {

using engine::Canvas;
using engine::Node;

// Builds the node tree that UiMgr works on and a set of window templates. The tests call the
// static functions of UiMgr and then look at the nodes, drawing orders and queue that result.
class UiMgrTest : public AudioUiWorld {
protected:
    void SetUp() override {
        AudioUiWorld::SetUp();
        Node* root = Node::Create("UiMgr");
        root->UseTransform<engine::RectTransform>();
        Node::Create("Single", root->GetTransform())->UseTransform<engine::RectTransform>();
        Node::Create("Multi", root->GetTransform())->UseTransform<engine::RectTransform>();
        Node* tips = Node::Create("Tips", root->GetTransform());
        tips->UseTransform<engine::RectTransform>();
        tips->AddComponent<Canvas>();
        Node* sample = Node::Create("Sample", tips->GetTransform());
        sample->UseTransform<engine::RectTransform>();
        Node* txt = Node::Create("Txt", sample->GetTransform());
        txt->UseTransform<engine::RectTransform>();
        txt->AddComponent<engine::Text>();
        // The sample stays in the Tips layer as an inactive first child, which is why Toasts()
        // subtracts one and the first toast is child 1.
        sample->SetActive(false);
        // Added once the tree is complete: nothing in the fixture assigns Single, Multi or Tips,
        // so the manager has to find them among the nodes built above.
        mgr = root->AddComponent<UiMgr>();
        // Comparing with a std::string compares the text rather than two pointers. "Plain" is the
        // one window without a Canvas, so it has no drawing order.
        for (const char* name : {"Wnd", "Logo", "CutScene", "Box", "Guide", "Plain"}) AddWindow(name, name != std::string("Plain"));
        for (int i = 0; i < 12; ++i) AddWindow("W" + std::to_string(i), true);
    }
    // Templates are stored under "ui" while the tests open them with "UI"; both spellings must
    // lead to the same template.
    void AddWindow(const std::string& name, bool canvas) {
        auto root = Node::CreateDetached(name);
        root->UseTransform<engine::RectTransform>();
        if (canvas) root->AddComponent<Canvas>();
        AddTemplate("ui", name, std::move(root));
    }
    // Only for nodes with a Canvas, since the component is used unchecked; don't call it on
    // "Plain".
    static int Order(Node* n) { return n->GetComponent<Canvas>()->sortingOrder; }
    int Toasts() const { return mgr->Tips->GetTransform()->GetChildCount() - 1; }

    // Owned by its node, so it dangles once a test destroys that node.
    UiMgr* mgr = nullptr;
};

TEST_F(UiMgrTest, StartUpPublishesTheTipsLayer) {
    EXPECT_EQ(UiMgr::instance(), mgr);
    // Toasts draw above everything else opened in these tests, where a fixed level of 11 and a
    // guide both get 55.
    EXPECT_EQ(Order(mgr->Tips.Get()), 60);
    EXPECT_EQ(RunEnv::CanvasRect().Get(), mgr->Tips->GetTransform());
}

// Opening the same single window again leaves one instance, the newer one, at a new level.
TEST_F(UiMgrTest, SameSingleWindowIsReplaced) {
    // Level 0 asks for the next running level, and each level is 5 apart in drawing order. The
    // first window gets 5 and its replacement 10, so the level of the replaced window is not taken
    // over.
    Node* first = UiMgr::OpenUi("UI", "Wnd", "k", 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetParent(), mgr->Single.Get());
    EXPECT_EQ(Order(first), 5);
    engine::Ref<Node> old(first);
    Node* second = UiMgr::OpenUi("UI", "Wnd", "k", 0);
    // The replaced node is destroyed by the end of a frame, so the Ref is checked only after one
    // has run.
    Frames(1);
    EXPECT_FALSE(old);
    EXPECT_EQ(UiMgr::GetUi("Wnd"), second);
    EXPECT_EQ(Order(second), 10);
    EXPECT_EQ(second->GetComponent<Canvas>()->planeDistance, 8);
}

// After nine windows without a fixed level the tenth renumbers the open ones from level 1,
// keeping their order; a window with a fixed level above 10 keeps it.
TEST_F(UiMgrTest, TenWindowsAreRenumbered) {
    // A fixed level is multiplied in the same way, 11 * 5 = 55, but uses up no running level: the
    // nine windows below still start at 5.
    Node* fixed = UiMgr::OpenUi("UI", "W11", "", 11);
    EXPECT_EQ(Order(fixed), 55);
    std::vector<Node*> wins;
    for (int i = 0; i < 9; ++i) wins.push_back(UiMgr::OpenUi("UI", "W" + std::to_string(i), "", 0));
    for (int i = 0; i < 9; ++i) EXPECT_EQ(Order(wins[i]), 5 * (i + 1));
    UiMgr::CloseUi("W0");
    UiMgr::CloseUi("W4");
    EXPECT_EQ(mgr->order, 10);  // the renumbering ran after the ninth
    Node* tenth = UiMgr::OpenUi("UI", "W9", "", 0);
    std::vector<int> seen;
    // The windows at 0 and 4 are closed, so their pointers are left out.
    for (int i : {1, 2, 3, 5, 6, 7, 8}) seen.push_back(Order(wins[i]));
    seen.push_back(Order(tenth));
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_LT(seen[i - 1], seen[i]);
    EXPECT_EQ(Order(fixed), 55);
    // Seven old windows and the new one fit in levels 1 to 8. Without renumbering, the tenth would
    // take level 10 and an order of 50, which this limit rules out.
    EXPECT_LE(seen.back(), 45);
}

TEST_F(UiMgrTest, DialogsAreNumbered) {
    // Unlike single windows, dialogs from one template stay open side by side, so each gets a
    // number added to its name and is looked up by that numbered name.
    Node* a = UiMgr::OpenMsgBox("UI", "Box", "");
    Node* b = UiMgr::OpenMsgBox("UI", "Box", "");
    EXPECT_EQ(a->GetName(), "Box1");
    EXPECT_EQ(b->GetName(), "Box2");
    EXPECT_EQ(a->GetParent(), mgr->Multi.Get());
    EXPECT_EQ(UiMgr::GetUi("Box2"), b);
    EXPECT_EQ(b->GetComponent<Canvas>()->planeDistance, 10);
}

// CloseAll keeps "Logo", "CutScene", windows above order 50 and guides.
TEST_F(UiMgrTest, CloseAllKeepsWhatItKeeps) {
    UiMgr::OpenUi("UI", "Logo", "", 0);
    UiMgr::OpenUi("UI", "CutScene", "", 0);
    UiMgr::OpenUi("UI", "W11", "", 11);
    UiMgr::OpenUi("UI", "Wnd", "", 0);
    // Has no Canvas and therefore no order to compare with 50; it must be closed all the same.
    UiMgr::OpenUi("UI", "Plain", "", 0);
    UiMgr::OpenMsgBox("UI", "Box", "");
    Node* guide = UiMgr::OpenGuide("UI", "Guide", "Guide");
    // Guides hang directly under the manager rather than in Single or Multi, so the test looks for
    // them there with Find instead of GetUi.
    EXPECT_EQ(guide->GetParent(), mgr->GetNode());
    EXPECT_EQ(Order(guide), 55);
    UiMgr::CloseAll();
    Frames(1);
    for (const char* kept : {"Logo", "CutScene", "W11"}) EXPECT_NE(UiMgr::GetUi(kept), nullptr) << kept;
    for (const char* gone : {"Wnd", "Plain", "Box1"}) EXPECT_EQ(UiMgr::GetUi(gone), nullptr) << gone;
    EXPECT_NE(mgr->GetTransform()->Find("Guide"), nullptr);
    // A guide opened under the key of an older one replaces it.
    engine::Ref<Node> older(guide);
    UiMgr::OpenGuide("UI", "Guide", "Guide");
    Frames(1);
    EXPECT_FALSE(older);
}

TEST_F(UiMgrTest, MissingTemplatesAndNoManager) {
    EXPECT_EQ(UiMgr::OpenUi("UI", "Nope", "", 0), nullptr);
    EXPECT_TRUE(Logged("UiMgr Open Fail: file(P:Nope F:Nope)not found"));
    EXPECT_EQ(UiMgr::OpenMsgBox("UI", "Nope", ""), nullptr);
    EXPECT_TRUE(Logged("UiMgr OpenDialog Fail: file(P:Nope F:Nope)not found"));
    EXPECT_EQ(UiMgr::OpenGuide("UI", "Nope", ""), nullptr);
    EXPECT_TRUE(Logged("UiMgr OpenGuide Fail: file(P:Nope F:Nope)not found"));
    // From here on mgr dangles. The calls below are static and must notice for themselves that no
    // manager is left.
    engine::Object::Destroy(mgr->GetNode());
    Frames(1);
    UiMgr::ShowTip("hello", 0);
    EXPECT_TRUE(Logged("Canvas  Not Loaded!!!"));
    UiMgr::OpenGuide("UI", "Guide", "");
    EXPECT_TRUE(Logged("OpenGuide UiMgr  Not Loaded!!!"));
}

TEST_F(UiMgrTest, ToastDisplayTimes) {
    struct Case {
        std::string text;
        float time;
        float shown;
    };
    // An automatic time is 0.1 s a character with a minimum of 1 s: 25 letters give 2.5 s, and 4
    // letters give 1 s instead of 0.4 s. The Chinese text counts as 12 characters, 1.2 s, not as
    // its 36 UTF-8 bytes. A time above 0 is used as given.
    for (const Case& c : {Case{"abcdefghijklmnopqrstuvwxy", 0, 2.5f}, Case{"abcd", 0, 1.f}, Case{"你好世界你好世界你好世界", 0, 1.2f},
                          Case{"x", 3, 3.f}})
        EXPECT_NEAR(UiTip::DisplayTime(c.text, c.time), c.shown, 1e-5) << c.text;
}

// Three toasts in a row: shown one after another, each once the previous one is gone.
TEST_F(UiMgrTest, ToastsQueueWithoutOverlap) {
    // An empty text is dropped: it neither shows a toast nor marks one as showing, so "first"
    // below starts at once.
    UiMgr::ShowTip("", 0);
    EXPECT_FALSE(mgr->isTipMsgShowing);
    UiMgr::ShowTip("first", 0.5f);
    UiMgr::ShowTip("second", 0.5f);
    UiMgr::ShowTip("abcd", 0);
    EXPECT_TRUE(Logged("Show Time>> 0.5"));
    // "first" is already on screen, so only the other two wait.
    EXPECT_EQ(mgr->tipMsgQueue.size(), 2u);
    std::vector<double> starts{Now()};
    int maxOnScreen = 0;
    size_t waiting = mgr->tipMsgQueue.size();
    // Long enough for all three: 1.2 + 1.2 + (0.4 + 1 + 0.3) = 4.1 s.
    while (Now() < 6) {
        Frames(1);
        maxOnScreen = std::max(maxOnScreen, Toasts());
        // A toast leaves the queue when it starts, so a change in the queue's length marks a
        // start. The first one started before the loop and is noted above it.
        if (mgr->tipMsgQueue.size() != waiting) {
            waiting = mgr->tipMsgQueue.size();
            starts.push_back(Now());
        }
    }
    ASSERT_EQ(starts.size(), 3u);
    // 0.4 s to appear, 0.5 s on display and 0.3 s to leave. Starts are seen only at the end of a
    // frame, hence a tolerance of one step.
    EXPECT_NEAR(starts[1] - starts[0], 0.4 + 0.5 + 0.3, kStep + 1e-6);
    EXPECT_NEAR(starts[2] - starts[1], 0.4 + 0.5 + 0.3, kStep + 1e-6);
    EXPECT_TRUE(Logged("Show Time>> 1"));
    EXPECT_FALSE(mgr->isTipMsgShowing);
    EXPECT_EQ(Toasts(), 0);
    EXPECT_LE(maxOnScreen, 2);  // the previous toast's node goes at the end of the frame
}

TEST_F(UiMgrTest, ToastFadesInAfterAQuarterSecondAndMovesUp) {
    UiMgr::ShowTip("hello", 1);
    Node* toast = mgr->Tips->GetTransform()->GetChild(1)->GetNode();
    auto* group = toast->GetComponent<engine::CanvasGroup>();
    // GetTransform returns the base type, and the anchored position exists only on RectTransform.
    auto* rect = dynamic_cast<engine::RectTransform*>(toast->GetTransform());
    EXPECT_EQ(engine::NodeText::Get(toast->GetTransform()->Find("Txt")->GetNode()), "hello");
    RunUntil(0.24);
    EXPECT_FLOAT_EQ(group->GetAlpha(), 0.f);
    // Just past the 0.4 s in which the toast appears, so alpha and scale have reached their final
    // values.
    RunUntil(0.42);
    EXPECT_FLOAT_EQ(group->GetAlpha(), 1.f);
    EXPECT_NEAR(toast->GetTransform()->GetLocalScale().x, 1.f, 1e-4);
    // 0.4 s to appear and 1 s on display end at 1.4 s; this is halfway through the 0.3 s of
    // leaving, while the toast's node still exists.
    RunUntil(1.4 + 0.15);
    EXPECT_GT(rect->GetAnchoredPosition().y, 10.f);
    EXPECT_LT(group->GetAlpha(), 0.9f);
}

TEST_F(UiMgrTest, WebViewAddresses) {
    test_support::TempDir content;
    std::filesystem::create_directories(content.File("web"));
    std::ofstream(content.File("web/help.html")) << "<p>help</p>";
    std::ofstream(content.File("web/a page#1.html")) << "<p>one</p>";
    // Local pages are looked up below the assets path, so it points at the temporary folder with
    // the two pages.
    engine::Application::SetAssetsPath(content.Path());
    Node* n = Node::Create("Web");
    n->UseTransform<engine::RectTransform>();
    auto* web = n->AddComponent<WebviewController>();
    std::vector<std::string> got;
    ActionEx cb([&](engine::Value v) { got.push_back(v.AsString()); });

    web->LoadUrl("https://example.org/help", false, cb);
    EXPECT_TRUE(Logged("LoadUrl:https://example.org/help"));
    EXPECT_EQ(engine::Platform::Get().LastOpenedUrl(), "https://example.org/help");
    ASSERT_NE(web->View(), nullptr);
    EXPECT_TRUE(web->View()->visible);

    web->LoadUrl("web/help.html", true, cb);
    EXPECT_EQ(engine::Platform::Get().LastOpenedUrl(), "file://" + content.File("web/help.html"));
    web->LoadUrl("web/a page#1.html", true, cb);  // the name stays a path in the address
    // The space becomes %20 and the # becomes %23; left as it is, the # would start a fragment and
    // cut the file name short.
    EXPECT_EQ(engine::Platform::Get().LastOpenedUrl(), "file://" + content.File("web/a%20page%231.html"));
    web->LoadUrl("web/missing.html", true, cb);
    EXPECT_TRUE(Logged("platform: no local file to open"));
    for (const char* bad : {"../secret.txt", "/etc/passwd", "web\\..\\..\\x", "web/../../x"}) {
        // Cleared on each round, so that the message of an earlier address can't satisfy the check
        // for this one.
        log->Clear();
        web->LoadUrl(bad, true, cb);
        EXPECT_TRUE(Logged("WebviewController: refused the local page")) << bad;
    }
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)"}) {
        log->Clear();
        web->LoadUrl(bad, false, cb);
        EXPECT_TRUE(Logged("WebviewController: refused the address")) << bad;
    }
    // Still the last page that was opened: neither the missing page nor a refused address has
    // replaced it.
    EXPECT_EQ(engine::Platform::Get().LastOpenedUrl(), "file://" + content.File("web/a%20page%231.html"));
    web->View()->PageNavigates("sprout://reward/coins?n=3");
    web->View()->PageRequestsClose();
    // The callback gets the address without its scheme and query, then the close notice. The loads
    // above, which were given the same callback, added nothing.
    EXPECT_EQ(got, (std::vector<std::string>{"reward/coins", "OnWebClose"}));
    EXPECT_FALSE(web->View()->visible);
}

}  // namespace
}  // namespace audioui_test

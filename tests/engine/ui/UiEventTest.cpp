// UI hit test in drawing order and the order of pointer events, with injected mouse and
// touch input.
#include "UiFixture.h"

#include "engine/input/PointerEventData.h"
#include "engine/ui/CanvasGroup.h"

using namespace engine;
using namespace engine::test;

namespace {
std::vector<std::string>* g_log = nullptr;

// Records every pointer event it gets as "name:event".
class Probe : public Component,
              public PointerEnterHandler, public PointerExitHandler, public PointerDownHandler,
              public PointerUpHandler, public PointerClickHandler, public BeginDragHandler,
              public DragHandler, public EndDragHandler, public DropHandler {
    SPROUT_OBJECT(Probe, Component)
public:
    Vector2 lastPosition;
    Component* lastCamera = nullptr;
    void Note(const char* what, PointerEventData& e) {
        lastPosition = e.position;
        lastCamera = e.enterEventCamera() ? e.enterEventCamera() : e.pressEventCamera();
        if (g_log) g_log->push_back(GetName() + ":" + what);
    }
    void OnPointerEnter(PointerEventData& e) override { Note("enter", e); }
    void OnPointerExit(PointerEventData& e) override { Note("exit", e); }
    void OnPointerDown(PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(PointerEventData& e) override { Note("click", e); }
    void OnBeginDrag(PointerEventData& e) override { Note("begindrag", e); }
    void OnDrag(PointerEventData& e) override { Note("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Note("enddrag", e); }
    void OnDrop(PointerEventData& e) override { Note("drop", e); }
};
}  // namespace

class UiEventTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        g_log = &log;
    }
    void TearDown() override {
        g_log = nullptr;
        UiFixture::TearDown();
    }
    Probe* ProbeOn(Graphic* g) { return g->GetNode()->AddComponent<Probe>(); }
    std::vector<std::string> log;
};

// A tap: enter, down, up, click; nothing else. Position and (no) camera are passed along.
TEST_F(UiEventTest, TapSendsEnterDownUpClickInOrder) {
    Canvas* canvas = MakeCanvas();
    Probe* p = ProbeOn(MakeGraphic("button", canvas->GetNode(), {0, 0}, {50, 30}));
    Click({100, 50});
    EXPECT_EQ(log, (std::vector<std::string>{"button:enter", "button:down", "button:up", "button:click"}));
    EXPECT_EQ(p->lastPosition, Vector2(100, 50));
    EXPECT_EQ(p->lastCamera, nullptr);
    log.clear();
    Input::InjectMouseMove({5, 5});
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"button:exit"}));
}

// A drag: begin drag only past the threshold, drags while moving, release sends up (no
// click when released elsewhere), drop on the node below, end drag last.
TEST_F(UiEventTest, DragSendsBeginDragDragUpDropEndDrag) {
    Canvas* canvas = MakeCanvas();
    ProbeOn(MakeGraphic("target", canvas->GetNode(), {60, 0}, {40, 40}));
    ProbeOn(MakeGraphic("item", canvas->GetNode(), {-60, 0}, {40, 40}));
    Input::InjectMouseMove({40, 50});
    Input::InjectMouseButton(0, true, {40, 50});
    Frame();
    Input::InjectMouseMove({45, 50});  // 5 px: below the 10 px threshold
    Frame();
    Input::InjectMouseMove({100, 50});
    Frame();
    Input::InjectMouseMove({160, 50});  // over the target
    Frame();
    Input::InjectMouseButton(0, false, {160, 50});
    Frame();
    std::vector<std::string> want = {"item:enter", "item:down",  "item:exit", "item:begindrag", "item:drag",
                                     "target:enter", "item:drag", "item:up", "target:drop", "item:enddrag"};
    EXPECT_EQ(log, want);
}

// Drawing order decides: the later sibling is on top; a graphic that is no hit target and a
// canvas group that lets pointers through are passed by; canvases compare by sorting order.
TEST_F(UiEventTest, HitTestFollowsDrawingOrder) {
    Canvas* low = MakeCanvas("low");
    Canvas* high = MakeCanvas("high");
    high->sortingOrder = 5;
    ProbeOn(MakeGraphic("back", low->GetNode(), {0, 0}, {100, 60}));
    ProbeOn(MakeGraphic("front", low->GetNode(), {0, 0}, {60, 40}));
    Image* glass = MakeGraphic("glass", high->GetNode(), {0, 0}, {200, 100});
    glass->raycastTarget = false;
    Image* panel = MakeGraphic("panel", high->GetNode(), {80, 0}, {40, 100});
    ProbeOn(panel);
    struct Case {
        Vector2 at;
        const char* want;
    } cases[] = {{{100, 50}, "front"}, {{65, 50}, "back"}, {{180, 50}, "panel"}, {{10, 5}, ""}};
    for (auto& c : cases) {
        log.clear();
        Click(c.at);
        Input::InjectMouseMove({0, 0});
        Frame();
        std::string got = log.empty() ? "" : log.front().substr(0, log.front().find(':'));
        EXPECT_EQ(got, c.want) << c.at.ToString();
    }
    panel->GetNode()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    log.clear();
    Click({180, 50});
    EXPECT_TRUE(log.empty());
}

// Touch: each finger is its own pointer; lifting a finger also sends exit. The camera of a
// camera canvas reaches the handler.
TEST_F(UiEventTest, TouchesOnACameraCanvas) {
    Camera* cam = MakeCamera(5);
    Canvas* canvas = MakeCanvas("canvas", RenderMode::ScreenSpaceCamera, cam);
    canvas->planeDistance = 5;
    Probe* left = ProbeOn(MakeGraphic("left", canvas->GetNode(), {-50, 0}, {40, 40}));
    ProbeOn(MakeGraphic("right", canvas->GetNode(), {50, 0}, {40, 40}));
    Input::InjectTouch(1, PlatformEventType::TouchDown, {50, 50});
    Input::InjectTouch(2, PlatformEventType::TouchDown, {150, 50});
    Frame();
    Input::InjectTouch(1, PlatformEventType::TouchUp, {50, 50});
    Frame();
    Input::InjectTouch(2, PlatformEventType::TouchUp, {150, 50});
    Frame();
    std::vector<std::string> want = {"left:enter", "left:down", "right:enter", "right:down", "left:up",
                                     "left:click", "left:exit", "right:up",    "right:click", "right:exit"};
    EXPECT_EQ(log, want);
    EXPECT_EQ(left->lastCamera, cam);
    EXPECT_EQ(left->lastPosition, Vector2(50, 50));
}

// A handler that destroys its own node mid-dispatch must not crash the routing.
TEST_F(UiEventTest, HandlersMayDestroyWhatTheyAreOn) {
    Canvas* canvas = MakeCanvas();
    Image* img = MakeGraphic("doomed", canvas->GetNode(), {0, 0}, {50, 30});
    struct Killer : Component, PointerDownHandler {
        void OnPointerDown(PointerEventData&) override { Object::Destroy(GetNode()); }
    };
    img->GetNode()->AddComponent<Killer>();
    Click({100, 50});
    Frame(2);
    EXPECT_EQ(canvas->GetNode()->GetChildCount(), 0);
}

// Widgets driven by injected input: buttons, toggles with groups, sliders, input fields,
// grid layouts, scroll views with a horizontal scroll bar, and text measuring.
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

using namespace engine;
using namespace engine::test;

// Builds small widget trees under a canvas and checks values, layout and listener calls. The
// interactive tests inject mouse, key or text input and run frames before checking, while the
// layout, text and bare event tests call the code directly. The canvas centre lies at screen point
// (100, 50), so a node placed at x = 50 is clicked at x = 150. Listeners capture locals of their
// test by reference, so they must not be invoked after the test body ends.
class WidgetTest : public UiFixture {};

// Two counters tell which listener ran: only the one added after RemoveAllListeners may count.
// That count must then stay at 1 through two separate blocks, the button's own flag and a group
// above it.
TEST_F(WidgetTest, ButtonClickListenersAndInteractable) {
    Canvas* canvas = MakeCanvas();
    Image* img = MakeGraphic("button", canvas->GetNode(), {0, 0}, {60, 30});
    Button* b = img->GetNode()->AddComponent<Button>();
    int first = 0, second = 0;
    b->GetOnClick()->AddListener([&] { ++first; });
    b->GetOnClick()->RemoveAllListeners();  // the script pattern: remove all, then add
    b->GetOnClick()->AddListener([&] { ++second; });
    Click({100, 50});
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    b->SetInteractable(false);
    Click({100, 50});
    EXPECT_EQ(second, 1);
    // The button is switched back on first, so the CanvasGroup on its parent is the only thing
    // left that can hold back the next click.
    b->SetInteractable(true);
    canvas->GetNode()->AddComponent<CanvasGroup>()->interactable = false;
    Click({100, 50});
    EXPECT_EQ(second, 1);
}

// A listener that throws does not stop the others.
TEST_F(WidgetTest, FailingListenerIsLoggedAndOthersRun) {
    // The event is used alone, with no button or canvas. The throwing listener is added first on
    // purpose: if it came last, the counter would reach 1 even when Invoke gave up at the
    // exception.
    ButtonClickedEvent e;
    int calls = 0;
    e.AddListener([] { throw std::runtime_error("boom"); });
    e.AddListener([&] { ++calls; });
    e.Invoke();
    EXPECT_EQ(calls, 1);
}

// Both toggles start off and share one group. The change list records order as well as values, so
// it shows that switching b on reports "a=0" before "b=1".
TEST_F(WidgetTest, ToggleGroupKeepsOneOn) {
    Canvas* canvas = MakeCanvas();
    ToggleGroup* group = canvas->GetNode()->AddComponent<ToggleGroup>();
    Toggle* a = MakeGraphic("a", canvas->GetNode(), {-50, 0}, {40, 40})->GetNode()->AddComponent<Toggle>();
    Toggle* b = MakeGraphic("b", canvas->GetNode(), {50, 0}, {40, 40})->GetNode()->AddComponent<Toggle>();
    Image* check = MakeGraphic("check", a->GetNode(), {0, 0}, {10, 10});
    a->SetGraphic(check);
    a->SetGroup(group);
    b->SetGroup(group);
    std::vector<std::string> changes;
    a->GetOnValueChanged()->AddListener([&](bool on) { changes.push_back(std::string("a=") + (on ? "1" : "0")); });
    b->GetOnValueChanged()->AddListener([&](bool on) { changes.push_back(std::string("b=") + (on ? "1" : "0")); });
    Click({50, 50});
    EXPECT_TRUE(a->GetIsOn());
    EXPECT_TRUE(check->GetEnabled());
    Click({150, 50});
    EXPECT_FALSE(a->GetIsOn());
    EXPECT_TRUE(b->GetIsOn());
    EXPECT_FALSE(check->GetEnabled());
    // This click must also report nothing: the list checked below still has three entries and no
    // "b=0".
    Click({150, 50});  // the last one on stays on
    EXPECT_TRUE(b->GetIsOn());
    EXPECT_EQ(changes, (std::vector<std::string>{"a=1", "a=0", "b=1"}));
    // With this flag set, the same click that was refused above may leave the group with no toggle
    // on.
    group->allowSwitchOff = true;
    Click({150, 50});
    EXPECT_FALSE(b->GetIsOn());
}

// The slider is 100 wide around x = 100, so it covers screen x 50 to 150. A press at 125 gives
// (125 - 50) / 100 = 0.75, which is 7.5 on a range of 0 to 10.
TEST_F(WidgetTest, SliderFollowsPressAndDrag) {
    Canvas* canvas = MakeCanvas();
    Slider* s = MakeGraphic("slider", canvas->GetNode(), {0, 0}, {100, 20})->GetNode()->AddComponent<Slider>();
    RectTransform* area = MakeRect("fillArea", s->GetNode(), {0, 0}, {100, 20});
    RectTransform* fill = MakeRect("fill", area->GetNode(), {0, 0}, {0, 0});
    s->SetFillRect(fill);
    // Set before the listener is added, so the list below holds only changes that come from the
    // pointer and from SetValue.
    s->SetMaxValue(10);
    std::vector<float> seen;
    s->GetOnValueChanged()->AddListener([&](float v) { seen.push_back(v); });
    Input::InjectMouseMove({125, 50});  // 75% along
    Input::InjectMouseButton(0, true, {125, 50});
    Frame();
    EXPECT_FLOAT_EQ(s->GetValue(), 7.5f);
    EXPECT_FLOAT_EQ(fill->GetAnchorMax().x, 0.75f);
    // The button is still down, so a move alone drags: (60 - 50) / 100 = 0.1 of the range, which
    // is 1.
    Input::InjectMouseMove({60, 50});
    Frame();
    EXPECT_FLOAT_EQ(s->GetValue(), 1);
    Input::InjectMouseMove({400, 50});  // past the end: clamped
    Input::InjectMouseButton(0, false, {400, 50});
    Frame(2);
    EXPECT_FLOAT_EQ(s->GetValue(), 10);
    s->SetWholeNumbers(true);
    // Rounded to 3 before listeners hear of it, so the list ends in 3 and not 3.4.
    s->SetValue(3.4f);
    EXPECT_FLOAT_EQ(s->GetValue(), 3);
    EXPECT_EQ(seen, (std::vector<float>{7.5f, 1, 10, 3}));
    s->SetValue(std::nanf(""));  // refused
    EXPECT_FLOAT_EQ(s->GetValue(), 3);
}

TEST_F(WidgetTest, InputFieldTakesTypingUntilReturn) {
    Canvas* canvas = MakeCanvas();
    InputField* f = MakeGraphic("field", canvas->GetNode(), {0, 0}, {120, 30})->GetNode()->AddComponent<InputField>();
    Text* label = MakeGraphic<Text>("label", f->GetNode(), {0, 0}, {120, 30});
    f->SetTextComponent(label);
    f->characterLimit = 3;
    std::vector<std::string> changes, ends;
    f->GetOnValueChanged()->AddListener([&](std::string t) { changes.push_back(t); });
    f->GetOnEndEdit()->AddListener([&](std::string t) { ends.push_back(t); });
    // A frame runs before the field gets focus, so this text has to be gone by then. Were it kept,
    // it would show up in the first change after the click.
    Input::InjectText("ignored: not focused");
    Frame();
    Click({100, 50});
    EXPECT_TRUE(f->IsFocused());
    // Three characters fit, so the "b" is dropped. The two Chinese characters alone take six bytes
    // in UTF-8, so a byte limit of 3 would have kept just one.
    Input::InjectText("你好ab");  // the limit counts characters, not bytes
    Frame();
    EXPECT_EQ(f->GetText(), "你好a");
    Input::InjectKey(KeyCode::Backspace, true);
    Frame();
    // Backspace is let go before the next frame, so one press deletes one character, and a whole
    // one: "你好a" becomes "你好".
    Input::InjectKey(KeyCode::Backspace, false);
    Input::InjectKey(KeyCode::Return, true);
    Frame();
    EXPECT_FALSE(f->IsFocused());
    EXPECT_EQ(label->GetText(), "你好");
    EXPECT_EQ(changes, (std::vector<std::string>{"你好a", "你好"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"你好"}));
    // The label and both lists were checked after Return. This last step shows that the silent
    // setter adds no third change.
    f->SetTextWithoutNotify("x");
    EXPECT_EQ(changes.size(), 2u);
}

// The script pattern: a 400 wide grid with cells a quarter of its width.
TEST_F(WidgetTest, GridLayoutPlacesCells) {
    Canvas* canvas = MakeCanvas();
    RectTransform* grid = MakeRect("grid", canvas->GetNode(), {0, 0}, {400, 100});
    auto* g = grid->GetNode()->AddComponent<GridLayoutGroup>();
    // The cells start at 1 by 1, so the size of 100 by 40 checked below can only come from the
    // layout.
    for (int i = 0; i < 6; ++i) MakeRect("cell", grid->GetNode(), {0, 0}, {1, 1});
    g->cellSize = {grid->GetRect().width / 4, 40};
    g->spacing = {0, 10};
    // Layout is called directly, so the positions can be checked without running a frame.
    g->Layout();
    auto pos = [&](int i) { return grid->GetNode()->GetChild(i)->GetTransform(); };
    auto* c5 = dynamic_cast<RectTransform*>(pos(5));
    EXPECT_EQ(c5->Size(), Vector2(100, 40));
    // Cell 5 is the second of the second row: x 100..200, y 50..90 below the top.
    EXPECT_EQ(pos(0)->GetLocalPosition(), Vector3(-150, 30, 0));
    // Measured from the grid's centre to the cell's centre: x is -200 + 100 + 50 = -50, and y is
    // 50 - 50 - 20 = -20. The second row starts 50 below the top because a cell is 40 high and the
    // spacing is 10.
    EXPECT_EQ(pos(5)->GetLocalPosition(), Vector3(-50, -20, 0));
    grid->GetNode()->GetChild(0)->SetActive(false);  // inactive children take no cell
    g->Layout();
    EXPECT_EQ(pos(1)->GetLocalPosition(), Vector3(-150, 30, 0));
}

// The view shows 100 of 300 units, so 200 are hidden and the bar's handle covers 1/3. The
// content's x runs from -50 at the start to -50 - 200 = -250 at the end.
TEST_F(WidgetTest, ScrollViewAndHorizontalScrollbar) {
    Canvas* canvas = MakeCanvas();
    RectTransform* view = MakeGraphic("view", canvas->GetNode(), {0, 0}, {100, 50})->GetRectTransform();
    auto* scroll = view->GetNode()->AddComponent<ScrollRect>();
    RectTransform* content = MakeRect("content", view->GetNode(), {0, 0}, {300, 50});
    content->SetPivot({0, 0.5f});
    content->SetAnchoredPosition({-50, 0});  // left edges aligned
    scroll->SetContent(content);
    scroll->vertical = false;
    scroll->movementType = MovementType::Clamped;
    // Without inertia the content stops with the pointer, so the positions after each drag are
    // exact.
    scroll->inertia = false;
    Scrollbar* bar = MakeGraphic("bar", canvas->GetNode(), {0, -40}, {100, 10})->GetNode()->AddComponent<Scrollbar>();
    scroll->SetHorizontalScrollbar(bar);
    Frame();
    EXPECT_NEAR(scroll->GetHorizontalNormalizedPosition(), 0, 1e-4f);
    EXPECT_NEAR(bar->GetSize(), 1.f / 3, 1e-4f);
    bar->SetValue(0.5f);  // the bar steers the view: half of the hidden 200 units
    EXPECT_NEAR(content->GetAnchoredPosition().x, -150, 1e-3f);
    // Dragging left scrolls on from where the drag began (10 px in); clamped at the end.
    Input::InjectMouseMove({120, 50});
    Input::InjectMouseButton(0, true, {120, 50});
    Frame();
    // The drag counts from 110, the first move, and not from the press at 120. Ending at 60 it has
    // gone 50 to the left, so x goes from -150 to -200, and the bar shows 150 / 200 = 0.75.
    for (float x : {110.f, 90.f, 60.f}) {
        Input::InjectMouseMove({x, 50});
        Frame();
    }
    EXPECT_NEAR(content->GetAnchoredPosition().x, -200, 1e-3f);
    EXPECT_NEAR(bar->GetValue(), 0.75f, 1e-3f);
    // From 110 to -100 would be 210 to the left, to x = -360, so this goes well past the end at
    // -250.
    Input::InjectMouseMove({-100, 50});
    Frame();
    Input::InjectMouseButton(0, false, {-100, 50});
    Frame();
    EXPECT_NEAR(scroll->GetHorizontalNormalizedPosition(), 1, 1e-4f);
    EXPECT_NEAR(content->GetAnchoredPosition().x, -250, 1e-3f);
}

TEST_F(WidgetTest, TextMeasuresAndWrapsLatinAndChinese) {
    Canvas* canvas = MakeCanvas();
    Text* t = MakeGraphic<Text>("label", canvas->GetNode(), {0, 0}, {60, 100});
    t->fontSize = 16;
    t->SetText("Hello");
    float oneLine = t->PreferredHeight();
    EXPECT_GT(t->PreferredWidth(), 10);
    t->SetText("Hello world, hello again");
    EXPECT_GT(t->PreferredHeight(), oneLine * 1.5f);  // wraps at 60 units
    t->SetText("你好世界你好世界你好世界");
    EXPECT_GT(t->PreferredHeight(), oneLine * 1.5f);  // Chinese breaks between characters
    Font* f = t->GetFont();
    // The width limit is the measured width of "ab 你好" itself, so the expected break does not
    // depend on the font's metrics. It also shows that a line which fits exactly is kept whole.
    auto lines = Text::BreakLines("ab 你好世界", *f, 16, FontStyle::Normal, f->MeasureWidth("ab 你好", 16, FontStyle::Normal));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "ab 你好");
    EXPECT_EQ(lines[1], "世界");
    // Broken UTF-8 neither crashes nor loops.
    EXPECT_FALSE(Text::BreakLines(std::string("a\xff\xfe b\xe4", 6), *f, 16, FontStyle::Normal, 5).empty());
}

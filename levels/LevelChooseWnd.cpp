/*
 * Runs a window in which range buttons choose a page of level buttons, beside a sliding side menu.
 * OnStart wires the listeners and shows the first range. A click on a range button restyles the
 * tabs through ChangeBtns, then switches the page through ChooseLevelRange with the same index, so
 * LevelRangeBtns and Levels must be in the same order. ChooseLevelRange records the shown page,
 * which BackToLevelChoose later hides, and gives its buttons listeners that log a line built from
 * the node name.
 */
#include "levels/LevelChooseWnd.h"

#include "engine/core/Node.h"
#include "engine//core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {
// Builds the result in one pass over the input, so inserted text is not searched for the character
// again.
std::string LevelChooseWndReplaceAll(std::string s, char from, const std::string& to) {
    std::string out;
    for (char c : s) {
        if (c == from) out += to;
        else out += c;
    }
    return out;
}
void LevelChooseWndShow(const engine::Ref<engine::Button>& b, bool on) {
    if (auto* button = b.Get()) button->GetNode()->SetActive(on);
}
}  // namespace

// L is tested before T, and case matters: "L3" gives "进入关卡3" and "T2" gives "进入测试关卡2". A name
// holding both letters is treated as L and keeps its T. On failure line holds the error text, so
// the caller can log it either way.
bool LevelChooseWnd::NamingRule(const std::string& name, std::string& line) {
    if (name.find('L') != std::string::npos) {
        line = LevelChooseWndReplaceAll(name, 'L', "进入关卡");
        return true;
    }
    if (name.find('T') != std::string::npos) {
        line = LevelChooseWndReplaceAll(name, 'T', "进入测试关卡");
        return true;
    }
    line = "预制体命名错误：关卡按钮应以 L/T 开头 ";
    return false;
}

void LevelChooseWnd::OnStart() {
    // The listeners hold this reference instead of a bare this, so a click that comes after the
    // window is gone finds null and does nothing.
    engine::Ref<LevelChooseWnd> self(this);
    auto connect = [&](const engine::Ref<engine::Button>& b, void (LevelChooseWnd::*fn)()) {
        if (auto* button = b.Get())
            button->GetOnClick()->AddListener(engine::Delegate<>([self, fn] {
                if (auto* w = self.Get()) (w->*fn)();
            }));
    };
    connect(MenuOut, &LevelChooseWnd::MenuGoOut);
    connect(MenuIn, &LevelChooseWnd::MenuComeIn);
    connect(BackBtn, &LevelChooseWnd::BackToLevelChoose);
    for (size_t i = 0; i < LevelRangeBtns.size(); ++i)
        if (auto* b = LevelRangeBtns[i].Get()) {
            // Range buttons lose the listeners they had, unlike the three buttons above, which
            // only gain one.
            b->GetOnClick()->RemoveAllListeners();
            int index = static_cast<int>(i);
            // index is captured by value because the listener outlives this loop.
            b->GetOnClick()->AddListener(engine::Delegate<>([self, index] {
                if (auto* w = self.Get()) {
                    w->ChangeBtns(index);
                    w->ChooseLevelRange(index);
                }
            }));
        }
    LevelChooseWndShow(BackBtn, false);
    ChooseLevelRange(m_currentLevelRangeIndex);
}

void LevelChooseWnd::ChooseLevelRange(int index) {
    // A bad index returns before any page is hidden, so the shown page and the recorded range
    // stay.
    if (index < 0 || static_cast<size_t>(index) >= Levels.size()) {
        engine::Log::Error("Levels Count Is Not Enough ! count is :  " + std::to_string(Levels.size()) +
                           "  ||   index is :  " + std::to_string(index));
        return;
    }
    // All pages are hidden first, so the result does not depend on which of them was active
    // before, for example in the scene.
    for (auto& page : Levels)
        if (auto* p = page.Get()) p->SetActive(false);
    engine::Node* page = Levels[static_cast<size_t>(index)].Get();
    m_currentLevelRangeIndex = index;
    m_currentLevelPage = engine::Ref<engine::Node>(page);
    m_currentLevelBtns.clear();
    // An unset page still becomes the current range, with no buttons recorded and all pages left
    // hidden.
    if (!page) return;
    page->SetActive(true);
    std::vector<engine::Button*> buttons;
    page->GetComponentsInChildren<engine::Button>(buttons);
    for (auto* b : buttons) {
        m_currentLevelBtns.emplace_back(b);
        // A page can be chosen many times. Without this each visit would add one more listener,
        // and after three visits a click would log three lines.
        b->GetOnClick()->RemoveAllListeners();
        std::string name = b->GetNode()->GetName();
        // Captures a copy of the name and nothing of the window, so the listener needs neither the
        // window nor the button to be alive, and a later rename of the node does not change its
        // line.
        b->GetOnClick()->AddListener(engine::Delegate<>([name] {
            std::string line;
            if (NamingRule(name, line)) engine::Log::Info(line);
            else engine::Log::Error(line);
        }));
    }
}

// Restyles every tab, not just the old and the new one, so no earlier selection has to be
// remembered. An index that matches no tab leaves all of them unselected. It does not switch the
// page; that is up to ChooseLevelRange.
void LevelChooseWnd::ChangeBtns(int index) {
    static const engine::Color kText1{123 / 255.f, 126 / 255.f, 139 / 255.f, 1};
    static const engine::Color kText2{178 / 255.f, 181 / 255.f, 189 / 255.f, 1};
    for (size_t i = 0; i < LevelRangeBtns.size(); ++i) {
        engine::Button* b = LevelRangeBtns[i].Get();
        if (!b) continue;
        bool selected = static_cast<int>(i) == index;
        // The parent is scaled rather than the button, so whatever shares that parent grows along
        // with it.
        if (engine::Transform* parent = b->GetNode()->GetTransform()->GetParent()) {
            float s = selected ? 1.2f : 1.f;
            parent->SetLocalScale(engine::Vector3(s, s, s));
        }
        if (auto* image = b->GetNode()->GetComponent<engine::Image>())
            image->SetSprite(selected ? BtnBeClicked.Get() : BtnNormal.Get());
        std::vector<engine::Text*> texts;
        b->GetNode()->GetComponentsInChildren<engine::Text>(texts, true);
        // The order in which the texts are found decides their part: the first changes size and
        // colour, the second only colour, and further ones are left alone. A tab with fewer texts
        // is simply styled less.
        if (texts.size() > 0) {
            texts[0]->fontSize = selected ? 55 : 48;
            texts[0]->color = selected ? engine::Color::Black() : kText1;
        }
        if (texts.size() > 1) texts[1]->color = selected ? engine::Color::Black() : kText2;
    }
}

// The argument is ignored: the two views are swapped in the same way for any level.
void LevelChooseWnd::ChooseLevel(std::string) {
    if (auto* n = SingleLevelRoot.Get()) n->SetActive(true);
    if (auto* n = LevelsRoot.Get()) n->SetActive(false);
}

// Forgets the page after hiding it, so a second call only sets the two roots again. The range
// index is kept, but a page is shown again only by another ChooseLevelRange.
void LevelChooseWnd::BackToLevelChoose() {
    if (auto* page = m_currentLevelPage.Get()) page->SetActive(false);
    m_currentLevelPage.Reset();
    if (auto* n = SingleLevelRoot.Get()) n->SetActive(false);
    if (auto* n = LevelsRoot.Get()) n->SetActive(true);
}

// Slides sideways only: the target is x 318 with the menu's present y. The two buttons are swapped
// as the move starts, so the one on offer is the one for the opposite move. An unset menu still
// swaps them.
void LevelChooseWnd::MenuComeIn() {
    if (auto* menu = MenuRect.Get())
        engine::UiTweens::AnchorMove(menu, engine::Vector2(318, menu->GetAnchoredPosition().y), 0.3f);
    LevelChooseWndShow(MenuOut, true);
    LevelChooseWndShow(MenuIn, false);
}

// The reverse of MenuComeIn, back to x 0.
void LevelChooseWnd::MenuGoOut() {
    if (auto* menu = MenuRect.Get())
        engine::UiTweens::AnchorMove(menu, engine::Vector2(0, menu->GetAnchoredPosition().y), 0.3f);
    LevelChooseWndShow(MenuOut, false);
    LevelChooseWndShow(MenuIn, true);
}

void LevelChooseWnd::Reflect(engine::TypeBuilder<LevelChooseWnd>& t) {
    t.Base<engine::Component>()
        .Field("MenuRect", &LevelChooseWnd::MenuRect, "Side menu rectangle")
        .Field("LevelsRoot", &LevelChooseWnd::LevelsRoot, "Node of the range view")
        .Field("SingleLevelRoot", &LevelChooseWnd::SingleLevelRoot, "Node of the single-level view")
        .Field("MenuOut", &LevelChooseWnd::MenuOut, "Button sliding the menu out")
        .Field("MenuIn", &LevelChooseWnd::MenuIn, "Button sliding the menu in")
        .Field("BackBtn", &LevelChooseWnd::BackBtn, "Back button")
        .Field("LevelRangeBtns", &LevelChooseWnd::LevelRangeBtns, "One button per range")
        .Field("Levels", &LevelChooseWnd::Levels, "One page of level buttons per range")
        .Field("BtnNormal", &LevelChooseWnd::BtnNormal, "Sprite of an unselected range button")
        .Field("BtnBeClicked", &LevelChooseWnd::BtnBeClicked, "Sprite of the selected range button")
        .Field("m_currentLevelRangeIndex", &LevelChooseWnd::m_currentLevelRangeIndex, "Range shown first")
        .Field("m_currentLevelBtns", &LevelChooseWnd::m_currentLevelBtns, "Buttons of the shown page", false)
        .Field("m_currentLevelPage", &LevelChooseWnd::m_currentLevelPage, "The shown page", false)
        .Method("ChooseLevelRange", &LevelChooseWnd::ChooseLevelRange)
        .Method("ChangeBtns", &LevelChooseWnd::ChangeBtns)
        .Method("ChooseLevel", &LevelChooseWnd::ChooseLevel)
        .Method("ChooseTestLevel", &LevelChooseWnd::ChooseTestLevel)
        .Method("BackToLevelChoose", &LevelChooseWnd::BackToLevelChoose)
        .Method("MenuComeIn", &LevelChooseWnd::MenuComeIn)
        .Method("MenuGoOut", &LevelChooseWnd::MenuGoOut);
}

/*
 * Turns two presses into one event: the first picks a level and moves the shared sub menu onto its
 * button, the second picks a step, stores the level and sends both numbers. OnStart wires the
 * buttons and background areas to these handlers, and m_chooedLevelID carries the level from one
 * press to the next. A button's position in levelBtns or stepBtns is its level or step number, so
 * reordering either list changes what is stored and sent.
 */
#include "levels/LevelChooseWndNew.h"

#include <memory>
#include <string>

#include "boot/LocalStorage.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "levels/CloseSub.h"
#include "levels/LevelInfo.h"
#include "services/EventMgr.h"

// Gives null for a negative number, one past the end or an empty reference, so callers need a
// single check.
engine::Button* LevelChooseWndNew::LevelButton(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= levelBtns.size()) return nullptr;
    return levelBtns[static_cast<size_t>(index)].Get();
}

void LevelChooseWndNew::OnStart() {
    // The handlers capture this reference instead of a raw pointer and do nothing when it yields
    // null at the time of the press.
    engine::Ref<LevelChooseWndNew> self(this);
    for (size_t i = 0; i < levelBtns.size(); ++i)
        if (auto* b = levelBtns[i].Get()) {
            // Drops listeners already on the button, so that one press makes a single
            // ChooseLevelBtn call.
            b->GetOnClick()->RemoveAllListeners();
            int index = static_cast<int>(i);
            b->GetOnClick()->AddListener(engine::Delegate<>([self, index] {
                if (auto* w = self.Get()) w->ChooseLevelBtn(index);
            }));
        }
    for (size_t i = 0; i < stepBtns.size(); ++i)
        if (auto* b = stepBtns[i].Get()) {
            b->GetOnClick()->RemoveAllListeners();
            int index = static_cast<int>(i);
            b->GetOnClick()->AddListener(engine::Delegate<>([self, index] {
                if (auto* w = self.Get()) w->ChooseLevelStep(index);
            }));
        }
    for (auto& bg : Bgs)
        if (auto* collider = bg.Get()) {
            engine::Node* n = collider->GetNode();
            auto* close = n->GetComponent<CloseSub>();
            // An existing CloseSub is reused, so the node does not collect a second one.
            if (!close) close = n->AddComponent<CloseSub>();
            close->SetClickCB(engine::Delegate<>([self] {
                if (auto* w = self.Get()) w->CloseSubMenu();
            }));
        }
    CloseSubMenu();
    m_chooedLevelID = LocalStorage::Instance().GetInt(kCurrentLevelKey);
    // A stored level beyond the buttons leaves the marker where it is.
    if (auto* marker = currentEft.Get())
        if (auto* b = LevelButton(m_chooedLevelID))
            marker->GetTransform()->SetPosition(b->GetNode()->GetTransform()->GetPosition());
}

void LevelChooseWndNew::ChooseLevelBtn(int index) {
    engine::Button* b = LevelButton(index);
    if (!b) {
        engine::Log::Error("LevelChooseWndNew: no level button " + std::to_string(index));
        return;
    }
    if (auto* menu = SubMenu.Get()) {
        // An open menu is switched off first, so that picking another level activates it afresh.
        menu->SetActive(false);
        menu->SetActive(true);
        engine::Transform* t = menu->GetTransform();
        t->SetPosition(b->GetNode()->GetTransform()->GetPosition());
        t->SetParent(b->GetNode()->GetTransform(), true);
    }
    // Kept in memory until a step is pressed; opening a menu and closing it again leaves the
    // stored level unchanged.
    m_chooedLevelID = index;
}

// The level is stored before the event goes out, so a listener that reads the key finds the new
// value. With level 3 chosen and the second step button pressed, the key holds 3 and the payload
// is level 3, step 1.
void LevelChooseWndNew::ChooseLevelStep(int index) {
    LocalStorage::Instance().SetInt(kCurrentLevelKey, m_chooedLevelID);
    auto info = std::make_shared<LevelInfo>();
    info->level = m_chooedLevelID;
    info->step = index;
    EventMgr::Instance()->Send(kChooseLevelEvent, engine::Value(info));
}

// A number without a button is ignored silently, whereas ChooseLevelBtn logs it.
void LevelChooseWndNew::SetLevelBtnActive(int index, bool active) {
    if (auto* b = LevelButton(index)) b->GetNode()->SetActive(active);
}

void LevelChooseWndNew::CloseSubMenu() {
    if (auto* menu = SubMenu.Get()) menu->SetActive(false);
}

void LevelChooseWndNew::Reflect(engine::TypeBuilder<LevelChooseWndNew>& t) {
    t.Base<engine::Component>()
        .Field("Bgs", &LevelChooseWndNew::Bgs, "Background areas; pressing one closes the sub menu")
        .Field("levelBtns", &LevelChooseWndNew::levelBtns, "One button per level, index = level")
        .Field("stepBtns", &LevelChooseWndNew::stepBtns, "Step buttons of the sub menu, index = step")
        .Field("currentEft", &LevelChooseWndNew::currentEft, "Marker placed on the current level's button")
        .Field("SubMenu", &LevelChooseWndNew::SubMenu, "The sub menu holding the step buttons")
        .Field("m_chooedLevelID", &LevelChooseWndNew::m_chooedLevelID, "The chosen level", false)
        .Method("ChooseLevelBtn", &LevelChooseWndNew::ChooseLevelBtn)
        .Method("ChooseLevelStep", &LevelChooseWndNew::ChooseLevelStep)
        .Method("SetLevelBtnActive", &LevelChooseWndNew::SetLevelBtnActive)
        .Method("CloseSubMenu", &LevelChooseWndNew::CloseSubMenu);
}

#pragma once
// The level map. A level button opens the sub menu of step buttons on that level; a step
// button stores the chosen level under "CurrentLevel" and sends "EvtChooseLevel" with a
// LevelInfo { level, step }. Pressing a background area closes the sub menu. At its first run
// the marker `currentEft` goes to the button of the stored level.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Button.h"

class LevelChooseWndNew : public engine::Component {
    SPROUT_OBJECT(LevelChooseWndNew, engine::Component)
public:
    static constexpr const char* kCurrentLevelKey = "CurrentLevel";
    static constexpr const char* kChooseLevelEvent = "EvtChooseLevel";

    std::vector<engine::Ref<engine::BoxCollider2D>> Bgs;
    std::vector<engine::Ref<engine::Button>> levelBtns;
    std::vector<engine::Ref<engine::Button>> stepBtns;
    engine::Ref<engine::Node> currentEft;
    engine::Ref<engine::Node> SubMenu;
    int m_chooedLevelID = 0;

    void ChooseLevelBtn(int index);
    void ChooseLevelStep(int index);
    void SetLevelBtnActive(int index, bool active);
    void CloseSubMenu();

    static void Reflect(engine::TypeBuilder<LevelChooseWndNew>& t);

protected:
    void OnStart() override;

private:
    engine::Button* LevelButton(int index) const;
};

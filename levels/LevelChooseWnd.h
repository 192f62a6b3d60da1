#pragma once
// The older level window: range tabs, one page of level buttons per range, a slide-in side
// menu and a back button. Its level buttons only log which level they stand for by the L/T
// naming rule of their node names.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

class LevelChooseWnd : public engine::Component {
    SPROUT_OBJECT(LevelChooseWnd, engine::Component)
public:
    engine::Ref<engine::RectTransform> MenuRect;
    engine::Ref<engine::Node> LevelsRoot;
    engine::Ref<engine::Node> SingleLevelRoot;
    engine::Ref<engine::Button> MenuOut, MenuIn, BackBtn;
    std::vector<engine::Ref<engine::Button>> LevelRangeBtns;
    std::vector<engine::Ref<engine::Node>> Levels;
    engine::Ref<engine::Sprite> BtnNormal, BtnBeClicked;
    int m_currentLevelRangeIndex = 0;
    std::vector<engine::Ref<engine::Button>> m_currentLevelBtns;
    engine::Ref<engine::Node> m_currentLevelPage;

    void ChooseLevelRange(int index);
    void ChangeBtns(int index);
    void ChooseLevel(std::string index);
    void ChooseTestLevel() {}
    void BackToLevelChoose();
    void MenuComeIn();
    void MenuGoOut();
    // The naming rule's log line for a level button named `name`; false for a bad name.
    static bool NamingRule(const std::string& name, std::string& line);

    static void Reflect(engine::TypeBuilder<LevelChooseWnd>& t);

protected:
    void OnStart() override;
};

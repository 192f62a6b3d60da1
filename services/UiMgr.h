#pragma once
// The game's UI windows, on the node "UiMgr" with the children "Single" (one window per
// name), "Multi" (numbered dialogs) and "Tips" (toasts, from the template "Tips/Sample").
// Windows are object templates of bundles. A window at drawing level n gets the canvas sorting
// order n × 5 (world-space canvases also stand at z = −1000 × n). Levels 1..9 go in turn to
// windows without a fixed level and are compacted when they pass 9; guides use level 11 (order
// 55), the Tips layer level 12 (order 60). Windows above order 50 are not renumbered and not
// closed by CloseAll. One manager is registered when created; scripts use the static operations.
#include <deque>
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "services/TipsMsg.h"

namespace engine {
class Node;
class RectTransform;
class Transform;
template <class T>
class TypeBuilder;
}  // namespace engine

class UiMgr : public engine::Component {
    SPROUT_OBJECT(UiMgr, engine::Component)
public:
    static constexpr int UI_SORT_START = 1;
    static constexpr int UI_SORT_END = 10;
    static constexpr int UI_SORT_STEP = 5;
    static constexpr int UI_WOELD_STEPLEN = 1000;
    static constexpr int kGuideLevel = 11;
    static constexpr int kTipsLevel = 12;
    static constexpr int kFixedAbove = 50;  // sorting orders above this stay as they are

    engine::Ref<engine::Node> Single;
    engine::Ref<engine::Node> Multi;
    engine::Ref<engine::Node> Tips;
    engine::Ref<engine::Node> TipSample;
    engine::RenderMode RMode = engine::RenderMode::ScreenSpaceCamera;
    int order = UI_SORT_START;
    std::map<std::string, engine::Ref<engine::Node>> dicUi;
    int multiId = 1;
    std::deque<TipsMsg> tipMsgQueue;
    bool isTipMsgShowing = false;
    float lastTipTimestamp = 0;

    static UiMgr* instance();
    static engine::RectTransform* FingerRect();

    // --- Static operations (a warning and nothing without a registered manager) --------------
    static engine::Node* OpenUi(const std::string& packName, const std::string& name, const std::string& key,
                                int fixOrder);
    static engine::Node* OpenMsgBox(const std::string& packName, const std::string& name, const std::string& key);
    static engine::Node* OpenGuide(const std::string& packName, const std::string& name, const std::string& key);
    static void ShowTip(const std::string& content, float time);
    static void CloseUi(const std::string& name);
    static engine::Node* GetUi(const std::string& name);
    // Closes every registered window but "Logo", "CutScene" and those above order 50.
    static void CloseAll();
    // The rectangle of the nearest node at or above `finger` with a canvas (also kept in FingerRect).
    static engine::RectTransform* GetFingerCanvasRect(engine::Node* finger);

    // --- Instance operations --------------------------------------------------------------
    engine::Node* Open(const std::string& packName, const std::string& name, const std::string& uiMdKey, int fixOrder);
    engine::Node* OpenDialog(const std::string& packName, const std::string& name, const std::string& uiMdKey);
    engine::Node* OpenGuideWindow(const std::string& packName, const std::string& name, const std::string& key);
    void Close(const std::string& name);
    engine::Node* getUi(const std::string& name) const;
    // Drawing level `orderId` (sorting order orderId × 5).
    void SetUiOrder(engine::Canvas* canvas, int orderId);
    void AppendTips(const std::string& content, float time);
    void showTip();
    void onHintMessageEnd();

    static void Reflect(engine::TypeBuilder<UiMgr>& t);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::Node* Instantiate(const std::string& packName, const std::string& name, const char* what,
                              engine::Node* parent);
    void PrepareCanvas(engine::Node* window, engine::RenderMode mode, float planeDistance);
    void Renumber();
    static void SetScriptKey(engine::Node* window, const std::string& key);
};

#pragma once
// A digit keypad with a row of answer slots: keys fill the first empty slot, the back key empties
// the last filled one, and filling the last slot sends the joined answer to the callback.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "interaction/CallBackFun.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class FigureInput : public engine::Component {
    SPROUT_OBJECT(FigureInput, engine::Component)
public:
    std::vector<engine::Ref<engine::Button>> InputBtns;
    std::vector<engine::Ref<engine::Text>> ShowTexts;
    engine::Ref<engine::Button> backSpace;
    std::shared_ptr<CallBackFun> m_callBack;

    void SetAction(std::shared_ptr<CallBackFun> callBack) { m_callBack = std::move(callBack); }
    void Show(const std::string& content);
    void BackSpace();
    void GoCheck();

    static void Reflect(engine::TypeBuilder<FigureInput>& t);

protected:
    void OnStart() override;
};

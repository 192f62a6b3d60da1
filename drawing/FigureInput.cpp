/*
 * Turns key clicks into text in a row of slots and sends the joined text to a stored callback. The
 * slot texts are the only record of what was typed: an empty text marks a free slot, so no
 * separate cursor has to be kept in step.
 */
#include "drawing/FigureInput.h"

#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {

// What a key types: the text of its text child.
std::string KeyText(engine::Button* key) {
    if (!key) return "";
    if (auto* text = key->GetNode()->GetComponentInChildren<engine::Text>(true)) return text->GetText();
    return "";
}

}  // namespace

void FigureInput::OnStart() {
    for (auto& slot : ShowTexts)
        if (slot) slot->SetText("");
    // The listeners capture references and test them on each click instead of holding raw pointers
    // to the component or the key.
    engine::Ref<FigureInput> self(this);
    if (backSpace) {
        backSpace->GetOnClick()->RemoveAllListeners();
        backSpace->GetOnClick()->AddListener(engine::Delegate<>([self] {
            if (FigureInput* f = self.Get()) f->BackSpace();
        }));
    }
    for (auto& key : InputBtns) {
        if (!key) continue;
        engine::Ref<engine::Button> keyRef(key.Get());
        // Earlier listeners are dropped first, so running this again does not make one click type
        // twice.
        key->GetOnClick()->RemoveAllListeners();
        key->GetOnClick()->AddListener(engine::Delegate<>([self, keyRef] {
            if (FigureInput* f = self.Get()) f->Show(KeyText(keyRef.Get()));
        }));
    }
}

void FigureInput::Show(const std::string& content) {
    for (size_t i = 0; i < ShowTexts.size(); ++i) {
        engine::Text* slot = ShowTexts[i].Get();
        // Unset and filled slots are skipped; when no free slot is left, the input is ignored.
        if (!slot || !slot->GetText().empty()) continue;
        slot->SetText(content);
        // With slots "1", "2" and an empty third, Show("3") fills index 2 and GoCheck sends "123".
        if (i + 1 == ShowTexts.size()) GoCheck();
        return;
    }
}

void FigureInput::BackSpace() {
    // The test runs before the decrement, so the unsigned index visits size - 1 down to 0 and
    // stops without wrapping; an empty list is never entered.
    for (size_t i = ShowTexts.size(); i-- > 0;) {
        engine::Text* slot = ShowTexts[i].Get();
        if (slot && !slot->GetText().empty()) {
            slot->SetText("");
            return;
        }
    }
}

void FigureInput::GoCheck() {
    if (!m_callBack) return;
    std::string answer;
    for (auto& slot : ShowTexts)
        if (slot) answer += slot->GetText();
    // The local copy keeps the callback object alive through the call, even if the callback sets a
    // new action and so replaces m_callBack.
    std::shared_ptr<CallBackFun> keep = m_callBack;
    keep->Call(engine::Value(answer));
}

void FigureInput::Reflect(engine::TypeBuilder<FigureInput>& t) {
    using F = FigureInput;
    t.Base<engine::Component>()
        .Field("InputBtns", &F::InputBtns, "key buttons; each key's text child holds what it types")
        .Field("ShowTexts", &F::ShowTexts, "answer slot texts, in order")
        .Field("backSpace", &F::backSpace, "the back key")
        .Method("SetAction", [](F* f, ActionEx act) { f->SetAction(std::make_shared<CallBackFun>(std::move(act), false)); })
        .Method("Show", &F::Show)
        .Method("BackSpace", &F::BackSpace)
        .Method("GoCheck", &F::GoCheck);
}

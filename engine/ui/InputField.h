#pragma once
// A one-line text field: a press focuses it; typed text (the frame's text input) is added up
// to the character limit, Backspace removes the last character, Return ends the editing.
// Every change of the text is announced (SetTextWithoutNotify stays quiet); the end of an
// edit is announced with the final text.
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class InputField : public Selectable, public PointerClickHandler, public UpdateSelectedHandler {
    SPROUT_OBJECT(InputField, Selectable)
public:
    const std::string& GetText() const { return text_; }
    void SetText(std::string t) { Set(std::move(t), true); }
    void SetTextWithoutNotify(std::string t) { Set(std::move(t), false); }
    Text* GetTextComponent() const { return textComponent_.Get(); }
    void SetTextComponent(Text* t);
    Graphic* GetPlaceholder() const { return placeholder_.Get(); }
    void SetPlaceholder(Graphic* g);
    int characterLimit = 0;  // 0: no limit (characters, not bytes)
    bool readOnly = false;
    bool IsFocused() const { return focused_; }
    TextEvent* GetOnValueChanged() { return &onValueChanged_; }
    TextEvent* GetOnEndEdit() { return &onEndEdit_; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override {}
    void OnSelect() override;
    void OnDeselect() override;
    void OnUpdateSelected() override;
    static void Reflect(TypeBuilder<InputField>& t);

    // Number of UTF-8 characters.
    static size_t CharacterCount(std::string_view s);

protected:
    void OnEnable() override;

private:
    void Set(std::string t, bool notify);
    void Show();
    std::string text_;
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
    bool focused_ = false;
    TextEvent onValueChanged_, onEndEdit_;
};

}  // namespace engine

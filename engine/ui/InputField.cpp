/*
 * Holds the text of an input field and edits it from the frame's keyboard input while the field is
 * focused. Text changes go through Set, which applies the limits, refreshes the label and
 * placeholder through Show and optionally raises the change event. Focus normally comes from the
 * event system's selection, which leads to OnSelect, OnUpdateSelected and OnDeselect.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Node.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {
constexpr size_t kMaxBytes = 16 * 1024;
// UTF-8 continuation bytes have the form 10xxxxxx; any other byte starts a character.
bool IsContinuation(unsigned char c) { return (c & 0xc0) == 0x80; }
}  // namespace

size_t InputField::CharacterCount(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        if (!IsContinuation(c)) ++n;
    return n;
}

void InputField::SetTextComponent(Text* t) {
    textComponent_ = Ref<Text>(t);
    Show();
}

void InputField::SetPlaceholder(Graphic* g) {
    placeholder_ = Ref<Graphic>(g);
    Show();
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    Show();
}

void InputField::Show() {
    if (Text* t = textComponent_.Get()) t->SetText(text_);
    if (Graphic* p = placeholder_.Get()) p->SetEnabled(text_.empty());
}

void InputField::Set(std::string t, bool notify) {
    if (t.size() > kMaxBytes) t.resize(kMaxBytes);
    // Stops at the start of the first character over the limit, so no character is split here.
    // With a limit of 2, "aéb" is cut at byte 3 and keeps "aé".
    if (characterLimit > 0) {
        size_t count = 0, i = 0;
        for (; i < t.size(); ++i) {
            if (!IsContinuation(static_cast<unsigned char>(t[i]))) {
                if (count == static_cast<size_t>(characterLimit)) break;
                ++count;
            }
        }
        t.resize(i);
    }
    // Unchanged text raises no event, so OnUpdateSelected can call this each frame. The new text
    // is stored and shown before the event, so listeners already read the new value.
    if (t == text_) return;
    text_ = std::move(t);
    Show();
    if (notify) onValueChanged_.InvokeFrom(this, text_);
}

// Without an event system nobody would deliver the selection, so the handler is called directly.
void InputField::ActivateInputField() {
    if (EventSystem* es = EventSystem::Current()) es->SetSelectedGameObject(GetNode());
    else OnSelect();
}

void InputField::DeactivateInputField() {
    EventSystem* es = EventSystem::Current();
    if (es && es->GetCurrentSelected() == GetNode()) es->SetSelectedGameObject(nullptr);
    else if (focused_) OnDeselect();
}

void InputField::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsActiveAndEnabled() && IsInteractable()) ActivateInputField();
}

void InputField::OnSelect() { focused_ = IsInteractable(); }

// The focus flag is cleared before the event, so an edit ends once even if a listener deactivates
// the field again.
void InputField::OnDeselect() {
    if (!focused_) return;
    focused_ = false;
    onEndEdit_.InvokeFrom(this, text_);
}

void InputField::OnUpdateSelected() {
    if (!focused_ || readOnly || !IsInteractable()) return;
    std::string t = text_;
    const std::string& typed = Input::InputString();
    // Bytes below 0x20, such as tabs and line breaks, are dropped; the bytes of multi-byte
    // characters pass.
    for (char c : typed)
        if (static_cast<unsigned char>(c) >= 0x20 || (c & 0x80)) t += c;
    // Backspace applies after the typed text and steps back over continuation bytes, so "é" goes
    // as a whole.
    if (Input::GetKeyDown(KeyCode::Backspace) && !t.empty()) {
        size_t i = t.size() - 1;
        while (i > 0 && IsContinuation(static_cast<unsigned char>(t[i]))) --i;
        t.erase(i);
    }
    Set(std::move(t), true);
    // Return is handled after Set so that the end event carries this frame's input.
    if (Input::GetKeyDown(KeyCode::Return)) DeactivateInputField();
}

void InputField::Reflect(TypeBuilder<InputField>& t) {
    t.Base<Selectable>()
        .Property("text", &InputField::GetText, &InputField::SetText, true)
        .Property("textComponent", &InputField::GetTextComponent, &InputField::SetTextComponent, true)
        .Property("placeholder", &InputField::GetPlaceholder, &InputField::SetPlaceholder, true)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("readOnly", &InputField::readOnly)
        .Property("isFocused", &InputField::IsFocused)
        .Property("onValueChanged", &InputField::GetOnValueChanged)
        .Property("onEndEdit", &InputField::GetOnEndEdit)
        .Method("SetTextWithoutNotify", &InputField::SetTextWithoutNotify)
        .Method("ActivateInputField", &InputField::ActivateInputField)
        .Method("DeactivateInputField", &InputField::DeactivateInputField);
}

}  // namespace engine

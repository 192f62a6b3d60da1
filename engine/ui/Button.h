#pragma once
// A button: a click (pointer released over it) calls its listeners while it is interactable.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable, public PointerClickHandler {
    SPROUT_OBJECT(Button, Selectable)
public:
    ButtonClickedEvent* GetOnClick() { return &onClick_; }
    void OnPointerClick(PointerEventData& e) override;
    static void Reflect(TypeBuilder<Button>& t);

private:
    ButtonClickedEvent onClick_;
};

}  // namespace engine

#pragma once
// An on/off switch: a click flips it (a toggle group may refuse turning the last one off);
// its graphic (the check mark) shows while it is on; listeners hear every change.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public PointerClickHandler {
    SPROUT_OBJECT(Toggle, Selectable)
public:
    bool GetIsOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    ToggleGroup* GetGroup() const;
    void SetGroup(ToggleGroup* g);
    Graphic* GetGraphic() const { return graphic_.Get(); }
    void SetGraphic(Graphic* g);
    ToggleEvent* GetOnValueChanged() { return &onValueChanged_; }

    void OnPointerClick(PointerEventData& e) override;
    static void Reflect(TypeBuilder<Toggle>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();
    bool isOn_ = false;
    Ref<ToggleGroup> group_;
    Ref<Graphic> graphic_;
    ToggleEvent onValueChanged_;
};

}  // namespace engine

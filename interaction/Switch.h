#pragma once
// An on/off button whose state is stored in the data folder's file "AnimatonSwitchFile" (one
// line of JSON, {"AnimSwitch":true} when on). Releasing the pointer pressed on its collider
// toggles it. A missing or unreadable file counts as on.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/ColliderPointerHandler.h"

class Switch : public engine::Component, public engine::ColliderPointerHandler {
    SPROUT_OBJECT(Switch, engine::Component)
public:
    static constexpr const char* kFileName = "AnimatonSwitchFile";

    engine::Ref<engine::Node> OpenIcon;
    engine::Ref<engine::Node> CloseIcon;
    bool isOpen = true;

    void SetOpen();
    void SetClose();
    void ShowSwitch();

    void OnMouseUp(const engine::ColliderPointer& p) override;

    static void Reflect(engine::TypeBuilder<Switch>& t);

protected:
    void OnStart() override;

private:
    void Show(bool open);
};

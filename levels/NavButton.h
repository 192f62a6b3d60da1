#pragma once
// Base of the navigation buttons: a pointer pressed on the node's collider and released acts
// (Act), and so does a click on the node's UI button, so the same button works in 2D scenes
// and on canvases.
#include "engine/core/Component.h"
#include "engine/input/PointerHandlers.h"
#include "engine/physics/ColliderPointerHandler.h"

class NavButton : public engine::Component, public engine::ColliderPointerHandler, public engine::PointerClickHandler {
    SPROUT_OBJECT(NavButton, engine::Component)
public:
    virtual void Act() {}
    void OnMouseDown(const engine::ColliderPointer&) override { pressed_ = true; }
    void OnMouseUp(const engine::ColliderPointer&) override;
    void OnPointerClick(engine::PointerEventData&) override { Act(); }

    static void Reflect(engine::TypeBuilder<NavButton>& t);

private:
    bool pressed_ = false;
};

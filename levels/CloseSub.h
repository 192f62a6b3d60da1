#pragma once
// A background area of the level map: a pointer pressed on the node's collider calls
// `m_wasClicked` when it is set.
#include "engine/core/Component.h"
#include "engine/physics/ColliderPointerHandler.h"
#include "engine/reflect/Delegate.h"

class CloseSub : public engine::Component, public engine::ColliderPointerHandler {
    SPROUT_OBJECT(CloseSub, engine::Component)
public:
    engine::Delegate<> m_wasClicked;
    void SetClickCB(engine::Delegate<> cb) { m_wasClicked = std::move(cb); }
    void OnMouseDown(const engine::ColliderPointer& p) override;

    static void Reflect(engine::TypeBuilder<CloseSub>& t);
};

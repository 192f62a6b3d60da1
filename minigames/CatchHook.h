#pragma once
// The hook of a CatchCartController: touching a collider tagged "SceneObj" turns it back.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/ContactHandlers.h"

class CatchCartController;

class CatchHook : public engine::Component, public engine::TriggerHandler2D {
    SPROUT_OBJECT(CatchHook, engine::Component)
public:
    engine::Ref<CatchCartController> controller;

    static void Reflect(engine::TypeBuilder<CatchHook>& t);

protected:
    void OnStart() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
};

#pragma once
// Makes one world unit one screen pixel on the node's camera when it first runs (orthographic
// size = half the screen height) and shrinks a finger marker on screens narrower than the
// design size.
#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

class FitCamera : public engine::Component {
    SPROUT_OBJECT(FitCamera, engine::Component)
public:
    engine::Ref<engine::Canvas> canvas;  // informational
    engine::Ref<engine::RectTransform> finger;
    float designWidth = 2340;
    float designHeight = 1080;

    static void Reflect(engine::TypeBuilder<FitCamera>& t);

protected:
    void OnStart() override;
};

#pragma once
// Scales a 2D layer with its reference canvas when it first runs: the node's scale becomes the
// canvas's scale x 100.
#include "engine/core/Component.h"
#include "engine/ui/CanvasScaler.h"

class Native2DLayerScaler : public engine::Component {
    SPROUT_OBJECT(Native2DLayerScaler, engine::Component)
public:
    engine::Ref<engine::CanvasScaler> referenceCanvas;
    static void Reflect(engine::TypeBuilder<Native2DLayerScaler>& t);

protected:
    void OnStart() override;
};

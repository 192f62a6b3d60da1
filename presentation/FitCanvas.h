#pragma once
// Gives a canvas's camera the centred 4:3 letterbox on screens 4:3 or squarer when it first
// runs, and gives it back its old viewport when destroyed.
#include "engine/core/Component.h"
#include "engine/render/Camera.h"

class FitCanvas : public engine::Component {
    SPROUT_OBJECT(FitCanvas, engine::Component)
public:
    engine::Ref<engine::Camera> camera;
    engine::Rect oldRect{0, 0, 1, 1};

    void FitCamera();

    static void Reflect(engine::TypeBuilder<FitCanvas>& t);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    bool fitted_ = false;
};

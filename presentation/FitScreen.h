#pragma once
// Fits a scene camera to the screen shape when it first runs: a centred 4:3 letterbox on
// screens 4:3 or squarer, a centred pillarbox on screens wider than about 2.33:1 (FitCamera),
// and an orthographic size from the width-to-height ratio (FitSize).
#include "engine/core/Component.h"
#include "engine/render/Camera.h"

class FitScreen : public engine::Component {
    SPROUT_OBJECT(FitScreen, engine::Component)
public:
    engine::Ref<engine::Camera> camera;
    float sizeRate = 10.26f;  // informational
    float developMinRate = 0.75f;
    float developMaxRate = 0.43f;
    static constexpr float kDesignWidth = 1024, kDesignHeight = 768;
    static constexpr float kWideDesignWidth = 2560, kWideDesignHeight = 1098;

    void FitCamera();
    void FitSize();

    // The viewport and size rules for a screen of width x height (0 x 0 leaves all alone).
    static bool LetterboxRect(float width, float height, float minRate, float maxRate, engine::Rect& out);
    static float SizeFor(float width, float height);

    static void Reflect(engine::TypeBuilder<FitScreen>& t);

protected:
    void OnStart() override;

private:
    engine::Camera* Cam();
};

#pragma once
// The layer-and-bake board: each stroke is painted on the painter's transparent layer and,
// when the finger lifts, baked into the picture through a material with one uniform
// transparency, however often the stroke crossed itself.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class RawImage;
class Material;
class RenderTexture;
}  // namespace engine
class Painter;

class PainterCanva2Controller2 : public engine::Component {
    SPROUT_OBJECT(PainterCanva2Controller2, engine::Component)
public:
    engine::Ref<engine::RawImage> rawImg;
    engine::Ref<Painter> painterCanvas;
    engine::Ref<engine::Material> drawOtherRtMat;
    float penAlpha = 1;
    engine::Color penColor = engine::Color::White();
    bool _mouseIsDown = false;
    engine::Ref<engine::RenderTexture> _rt;

    static void Reflect(engine::TypeBuilder<PainterCanva2Controller2>& t);

protected:
    void OnStart() override;
    void OnTick() override;

private:
    std::shared_ptr<engine::RenderTexture> ownRt_;
};

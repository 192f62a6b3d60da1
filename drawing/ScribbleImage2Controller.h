#pragma once
// The overlay colouring board: a ScribbleOverlay painter paints each frame's stroke piece on its
// overlay layer, which is baked into the paint layer through the second canvas material.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class Texture;
}  // namespace engine
class Painter;

class ScribbleImage2Controller : public engine::Component {
    SPROUT_OBJECT(ScribbleImage2Controller, engine::Component)
public:
    engine::Ref<Painter> painter;
    engine::Ref<engine::Component> _targetCamera;
    bool _mouseIsDown = false;

    void ChangeScribbleTexture(engine::Texture* texture);
    static void Reflect(engine::TypeBuilder<ScribbleImage2Controller>& t);

protected:
    void OnTick() override;
};

#pragma once
// The stroke colouring board: a temporary painter colours one stroke piece of the source
// picture, which is then stamped into the board's own layer and cleared, each frame.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Texture;
}
class RenderTexturePainter;

class ScribbleImageController : public engine::Component {
    SPROUT_OBJECT(ScribbleImageController, engine::Component)
public:
    engine::Ref<RenderTexturePainter> tempPainter;
    engine::Ref<RenderTexturePainter> _painterCanvas;

    void ChangeScribbleTexture(engine::Texture* texture);
    static void Reflect(engine::TypeBuilder<ScribbleImageController>& t);

protected:
    void OnStart() override;
    void OnTick() override;
};

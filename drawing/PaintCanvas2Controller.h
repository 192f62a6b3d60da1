#pragma once
// The free drawing board: toolbars of pens and colours, sliders for size, transparency and
// spacing, eraser and rainbow toggles, copied into the painter on every physics step; the
// left button (or first touch) taps and drags on the painter's layer.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Toggle;
class ToggleGroup;
class Slider;
}  // namespace engine
class Painter;

class PaintCanvas2Controller : public engine::Component {
    SPROUT_OBJECT(PaintCanvas2Controller, engine::Component)
public:
    engine::Ref<engine::ToggleGroup> leftBar, rightBar;
    engine::Ref<engine::Slider> penScaleBar, penAlphaBar, penLerp;
    engine::Ref<engine::Toggle> isEarseBar, isColorfulBar;
    engine::Ref<Painter> painterCanvas;
    bool _isMouseDown = false;

    void OnClickClearCanvas();
    static void Reflect(engine::TypeBuilder<PaintCanvas2Controller>& t);

protected:
    void OnFixedTick() override;
    void OnTick() override;
};

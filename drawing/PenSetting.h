#pragma once
// Marks a pen toggle of the drawing board: isRawImg pens carry their own colours (the pen
// colour is then white); isColorful is informational.
#include "engine/core/Component.h"

class PenSetting : public engine::Component {
    SPROUT_OBJECT(PenSetting, engine::Component)
public:
    bool isColorful = false;
    bool isRawImg = false;
    static void Reflect(engine::TypeBuilder<PenSetting>& t);
};

/*
 * Registers the two pen flags, so that they can be reached by name through reflection.
 */
#include "drawing/PenSetting.h"

#include "engine/reflect/TypeBuilder.h"

void PenSetting::Reflect(engine::TypeBuilder<PenSetting>& t) {
    t.Base<engine::Component>()
        .Field("isColorful", &PenSetting::isColorful, "informational")
        .Field("isRawImg", &PenSetting::isRawImg, "the pen texture carries its own colours");
}

#pragma once
// Clips every graphic below it to its rectangle (as seen on screen), also for hit tests.
// A Mask with a graphic does the same; with showMaskGraphic false its own graphic is hidden.
#include "engine/core/Component.h"

namespace engine {

class RectMask2D : public Component {
    SPROUT_OBJECT(RectMask2D, Component)
public:
    bool showMaskGraphic = true;  // for masks that carry a graphic of their own
    static void Reflect(TypeBuilder<RectMask2D>& t);
};

class Mask : public RectMask2D {
    SPROUT_OBJECT(Mask, RectMask2D)
public:
    static void Reflect(TypeBuilder<Mask>& t);
};

}  // namespace engine

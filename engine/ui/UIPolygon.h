#pragma once
// A UI graphic drawing a polygon of `sides` corners inside its rectangle: corner i lies at
// angle `rotation` + 360 * i / sides degrees (0 points up, clockwise), at VerticesDistances[i]
// (0..1) of the half of the rectangle's smaller side from its centre (1 when the list is short).
// Filled, or an outline `thickness` units wide when `fill` is off. Radar charts set the
// distances one by one.
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {

class UIPolygon : public Graphic {
    SPROUT_OBJECT(UIPolygon, Graphic)
public:
    bool fill = true;
    float thickness = 5;
    int sides = 3;
    float rotation = 0;
    std::vector<float> VerticesDistances;

    // Sets distance `index` (0 .. sides-1; the list grows to hold it), clamped to 0..1. An
    // index outside that range writes an error line and changes nothing.
    bool SetValue(int index, float value);
    void PopulateMesh(UiMesh& mesh) override;
    static void Reflect(TypeBuilder<UIPolygon>& t);
};

}  // namespace engine

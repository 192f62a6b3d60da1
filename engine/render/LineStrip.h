#pragma once
// Builds a screen-facing band through a list of world points (line and trail renderers).
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderView.h"

namespace engine {

struct StripPoint {
    Vector3 position;  // world
    float width;       // world units
    Color color;
    float u;           // texture coordinate along the band
};

class LineStrip {
public:
    // Appends the band's quads to the list's current item. `cameraUp` is the camera's up
    // direction in the world, used to turn world widths into pixels.
    static void Emit(const std::vector<StripPoint>& points, bool loop, const RenderView& view, const Vector3& cameraUp,
                     DrawList& list);
};

}  // namespace engine

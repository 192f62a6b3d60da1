#pragma once
// A path through way points (the children of its node, in order), sampled as a centripetal-free
// uniform Catmull-Rom spline and measured by arc length so movers go at an even speed. The
// spline path mover's container; our own small layer.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class SplinePath : public engine::Component {
    SPROUT_OBJECT(SplinePath, engine::Component)
public:
    // Way points in world space (the children's positions now).
    std::vector<engine::Vector3> Points() const;
    int PointCount() const;
    // Total length of the curve through the current points.
    float Length() const;
    // The point at arc length `s` (clamped to [0, Length]) and the index of the last way point
    // passed at that length.
    engine::Vector3 At(float s, int* passed = nullptr) const;

    static void Reflect(engine::TypeBuilder<SplinePath>& t);

private:
    struct Table {
        std::vector<engine::Vector3> points;
        std::vector<float> segStart;  // arc length at each way point
        std::vector<engine::Vector3> samples;
        std::vector<float> sampleLen;
        std::vector<int> sampleSeg;
    };
    void Build(Table& t) const;
    mutable Table cache_;
};

#pragma once
// A path through way points, straight or curved (Catmull-Rom), travelled at constant speed:
// Evaluate(u) gives the point at fraction u of the path's length. The length of a curve is
// measured with `resolution` samples per segment.
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/TweenEnums.h"

namespace engine {

class TweenPath {
public:
    // Keeps the buffers' capacity for the next path.
    void Reset();
    std::vector<Vector3>& Points() { return points_; }
    const std::vector<Vector3>& Points() const { return points_; }
    PathType Type() const { return type_; }
    int Resolution() const { return resolution_; }
    void SetShape(PathType type, int resolution);

    // Measures the path; call after the points are final.
    void Build();
    float Length() const { return waypointDistance_.empty() ? 0.f : waypointDistance_.back(); }
    Vector3 Evaluate(float u) const;
    // Index of the last way point reached at fraction u (0: only the start).
    int WaypointAt(float u) const;

private:
    Vector3 Control(int i) const;  // points, mirrored past both ends
    Vector3 OnSegment(int segment, float s) const;

    std::vector<Vector3> points_;
    std::vector<float> sampleDistance_;    // per segment: resolution + 1 cumulative distances
    std::vector<float> waypointDistance_;  // distance from the start to each way point
    PathType type_ = PathType::Linear;
    int resolution_ = 10;
};

}  // namespace engine

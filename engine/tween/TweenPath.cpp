/*
 * Turns way points into a path travelled at even speed. Build sums the distances between samples
 * into tables, and Evaluate searches these for the wanted distance and converts it back to a place
 * on a segment. The tables do not follow later changes to points or shape, so Build must run again
 * after them.
 */
#include "engine/tween/TweenPath.h"

#include <algorithm>

namespace engine {

void TweenPath::Reset() {
    points_.clear();
    sampleDistance_.clear();
    waypointDistance_.clear();
    type_ = PathType::Linear;
    resolution_ = 10;
}

void TweenPath::SetShape(PathType type, int resolution) {
    type_ = type;
    resolution_ = std::clamp(resolution, 1, 100);
}

Vector3 TweenPath::Control(int i) const {
    int n = static_cast<int>(points_.size());
    // Gives the end segments of a curve an outer neighbour: points 0 and 10 yield -10 before the
    // start. A single point yields itself; an empty list is not allowed.
    if (i < 0) return points_[0] * 2.f - points_[n > 1 ? 1 : 0];
    if (i >= n) return points_[static_cast<size_t>(n - 1)] * 2.f - points_[static_cast<size_t>(n > 1 ? n - 2 : 0)];
    return points_[static_cast<size_t>(i)];
}

Vector3 TweenPath::OnSegment(int segment, float s) const {
    Vector3 p1 = Control(segment), p2 = Control(segment + 1);
    if (type_ == PathType::Linear) return Vector3::LerpUnclamped(p1, p2, s);
    Vector3 p0 = Control(segment - 1), p3 = Control(segment + 2);
    float s2 = s * s, s3 = s2 * s;
    Vector3 a = p1 * 2.f, b = p2 - p0, c = p0 * 2.f - p1 * 5.f + p2 * 4.f - p3, d = p1 * 3.f - p0 - p2 * 3.f + p3;
    // At s = 0 this reduces to p1 and at s = 1 to p2, so the curve passes through its way points.
    return (a + b * s + c * s2 + d * s3) * 0.5f;
}

void TweenPath::Build() {
    sampleDistance_.clear();
    waypointDistance_.clear();
    if (points_.empty()) return;
    int segments = static_cast<int>(points_.size()) - 1;
    int res = type_ == PathType::Linear ? 1 : resolution_;
    sampleDistance_.reserve(static_cast<size_t>(segments) * static_cast<size_t>(res + 1));
    waypointDistance_.reserve(points_.size());
    float total = 0;
    waypointDistance_.push_back(0);
    for (int seg = 0; seg < segments; ++seg) {
        Vector3 prev = OnSegment(seg, 0);
        // A shared way point is stored twice, as the end of one segment and the start of the next,
        // so each segment owns a block of res + 1 entries that Evaluate can index.
        sampleDistance_.push_back(total);
        for (int j = 1; j <= res; ++j) {
            Vector3 p = OnSegment(seg, static_cast<float>(j) / static_cast<float>(res));
            total += Vector3::Distance(prev, p);
            sampleDistance_.push_back(total);
            prev = p;
        }
        waypointDistance_.push_back(total);
    }
}

Vector3 TweenPath::Evaluate(float u) const {
    if (points_.empty()) return {};
    int segments = static_cast<int>(points_.size()) - 1;
    float total = Length();
    // Without length there is no distance to search, so the path jumps to its last point at u = 1.
    if (segments == 0 || total <= 0.f) return u >= 1.f ? points_.back() : points_.front();
    if (u <= 0.f) return points_.front();
    if (u >= 1.f) return points_.back();
    float d = u * total;
    // The segment holding d, then the sample interval inside it.
    auto wp = std::upper_bound(waypointDistance_.begin(), waypointDistance_.end(), d);
    int seg = std::clamp(static_cast<int>(wp - waypointDistance_.begin()) - 1, 0, segments - 1);
    int res = type_ == PathType::Linear ? 1 : resolution_;
    auto first = sampleDistance_.begin() + static_cast<std::ptrdiff_t>(seg) * (res + 1);
    auto last = first + res + 1;
    auto it = std::upper_bound(first, last, d);
    int j = std::clamp(static_cast<int>(it - first) - 1, 0, res - 1);
    float d0 = first[j], d1 = first[j + 1];
    // Linear points at 0, 2 and 10 with u = 0.5 give d = 5, segment 1 and f = 3 / 8, which lands
    // on 5. Samples at equal distance give 0.
    float f = d1 > d0 ? (d - d0) / (d1 - d0) : 0.f;
    return OnSegment(seg, (static_cast<float>(j) + f) / static_cast<float>(res));
}

int TweenPath::WaypointAt(float u) const {
    if (waypointDistance_.size() < 2) return 0;
    if (u >= 1.f) return static_cast<int>(waypointDistance_.size()) - 1;
    // The small margin lets a way point count as reached when rounding leaves the distance just
    // short of it.
    float d = u * Length() + 1e-5f;
    auto it = std::upper_bound(waypointDistance_.begin(), waypointDistance_.end(), d);
    return std::max(0, static_cast<int>(it - waypointDistance_.begin()) - 1);
}

}  // namespace engine

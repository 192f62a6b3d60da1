/*
 * Turns the child nodes' positions into a smooth curve and answers queries by distance along it.
 * Length and At both call Build first, which refreshes a cached table of samples and running
 * lengths if the points have changed. Children may therefore be moved at any time, and the next
 * query sees it.
 */
#include "minigames/SplinePath.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"

using engine::Vector3;

namespace {

// Each stretch between two points gets this many samples, so three points make 1 + 2 * 16 = 33.
constexpr int kSplineSamplesPerSegment = 16;

// Gives p1 at t = 0 and p2 at t = 1, so the curve passes through the way points; p0 and p3 only
// shape the bend.
Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 + (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

float SplineDistance(const Vector3& a, const Vector3& b) {
    const Vector3 d = b - a;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

}  // namespace

std::vector<Vector3> SplinePath::Points() const {
    std::vector<Vector3> out;
    engine::Transform* t = GetNode()->GetTransform();
    for (int i = 0; i < t->GetChildCount(); ++i) out.push_back(t->GetChild(i)->GetPosition());
    return out;
}

int SplinePath::PointCount() const { return GetNode()->GetTransform()->GetChildCount(); }

void SplinePath::Build(Table& t) const {
    std::vector<Vector3> pts = Points();
    // The points are compared by value on every query, so the samples are recomputed only after a
    // child was moved, added or removed.
    if (pts == t.points && !t.samples.empty()) return;
    t = Table{};
    t.points = pts;
    const int n = static_cast<int>(pts.size());
    if (n == 0) return;
    t.samples.push_back(pts[0]);
    t.sampleLen.push_back(0);
    t.sampleSeg.push_back(0);
    t.segStart.push_back(0);
    float len = 0;
    for (int i = 0; i + 1 < n; ++i) {
        // The ends have no outer neighbour, so the end point stands in for it: the first stretch
        // uses point 0 as both p0 and p1.
        const Vector3& p0 = pts[std::max(i - 1, 0)];
        const Vector3& p3 = pts[std::min(i + 2, n - 1)];
        for (int k = 1; k <= kSplineSamplesPerSegment; ++k) {
            Vector3 p = CatmullRom(p0, pts[i], pts[i + 1], p3, static_cast<float>(k) / kSplineSamplesPerSegment);
            // Lengths are sums of straight chords between samples, slightly less than the true
            // curve where it bends.
            len += SplineDistance(t.samples.back(), p);
            t.samples.push_back(p);
            t.sampleLen.push_back(len);
            t.sampleSeg.push_back(k == kSplineSamplesPerSegment ? i + 1 : i);
        }
        t.segStart.push_back(len);
    }
}

float SplinePath::Length() const {
    Build(cache_);
    return cache_.sampleLen.empty() ? 0 : cache_.sampleLen.back();
}

Vector3 SplinePath::At(float s, int* passed) const {
    Build(cache_);
    const auto& L = cache_.sampleLen;
    if (L.empty()) {
        if (passed) *passed = -1;
        return GetNode()->GetTransform()->GetPosition();
    }
    // Written as a negation so that NaN also becomes 0, along with negative values.
    if (!(s > 0)) s = 0;
    s = std::min(s, L.back());
    auto it = std::lower_bound(L.begin(), L.end(), s);
    size_t i = static_cast<size_t>(it - L.begin());
    if (passed) {
        int seg = 0;
        for (size_t k = 0; k < cache_.segStart.size(); ++k)
            if (cache_.segStart[k] <= s + 1e-5f) seg = static_cast<int>(k);
        *passed = seg;
    }
    // The first sample has no predecessor to blend from.
    if (i == 0) return cache_.samples[0];
    const float span = L[i] - L[i - 1];
    // Blends linearly between two samples: with lengths 2.0 and 2.5 and s = 2.1, the result lies
    // 0.2 of the way.
    const float f = span > 0 ? (s - L[i - 1]) / span : 0;
    return cache_.samples[i - 1] + (cache_.samples[i] - cache_.samples[i - 1]) * f;
}

void SplinePath::Reflect(engine::TypeBuilder<SplinePath>& t) {
    t.Base<engine::Component>().Method("Length", &SplinePath::Length).Method("PointCount", &SplinePath::PointCount);
}

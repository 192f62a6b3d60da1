/*
 * Turns collider outlines into Box2D shapes gathered in shapes_. Input is checked for finite
 * numbers and passed through ToBody before a shape is made. A box or circle gives one shape and
 * edges give one segment per pair of neighbouring points, while a polygon goes to AddConvex whole
 * or as triangles from Triangulate. Input that cannot be used is logged through Fail instead of
 * being given to Box2D.
 */
#include "engine/physics/ShapeBuilder2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {
constexpr float kMinExtent = 0.5f * b2_linearSlop;
constexpr float kMinArea = 1e-6f;

bool FiniteShape2D(const Vector2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Twice the signed area of the triangle o, a, b: positive for a counterclockwise turn, negative
// for clockwise, zero on a line. For (0,0), (1,0), (0,1) it is 1.
float Cross(const Vector2& o, const Vector2& a, const Vector2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Shoelace sum, positive for counterclockwise outlines; the modulo joins the last point to the
// first. It adds in double because large terms of opposite sign nearly cancel for small shapes far
// from the origin.
float SignedArea(std::span<const Vector2> p) {
    double a = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        const Vector2& u = p[i];
        const Vector2& v = p[(i + 1) % n];
        a += double(u.x) * v.y - double(v.x) * u.y;
    }
    return static_cast<float>(a * 0.5);
}

// Expects a, b, c counterclockwise. Points on the border count as inside.
bool InTriangle(const Vector2& p, const Vector2& a, const Vector2& b, const Vector2& c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}
}  // namespace

ShapeBuilder2D::ShapeBuilder2D(Vector2 scale, Vector2 offset, std::string owner)
    : scale_(scale), offset_(offset), owner_(std::move(owner)) {}

ShapeBuilder2D::~ShapeBuilder2D() = default;

void ShapeBuilder2D::Fail(const std::string& why) const { Log::Error("collider on '" + owner_ + "': " + why); }

void ShapeBuilder2D::AddBox(const Vector2& center, const Vector2& size) {
    if (!FiniteShape2D(center) || !FiniteShape2D(size)) return Fail("box size or offset is not a number");
    Vector2 c = ToBody(center);
    // The absolute value makes mirrored scales work, and the minimum keeps a flat box valid. Size
    // (2, 1) with scale (3, -1) gives half extents 3 and 0.5.
    float hx = std::max(std::fabs(size.x * scale_.x) * 0.5f, kMinExtent);
    float hy = std::max(std::fabs(size.y * scale_.y) * 0.5f, kMinExtent);
    auto s = std::make_unique<b2PolygonShape>();
    s->SetAsBox(hx, hy, b2Vec2(c.x, c.y), 0);
    shapes_.push_back(std::move(s));
}

void ShapeBuilder2D::AddCircle(const Vector2& center, float radius) {
    if (!FiniteShape2D(center) || !std::isfinite(radius)) return Fail("circle radius or offset is not a number");
    Vector2 c = ToBody(center);
    // A Box2D circle cannot become an ellipse, so the larger axis scale wins: radius 0.5 with
    // scale (2, -3) gives 1.5.
    float r = std::fabs(radius) * std::max(std::fabs(scale_.x), std::fabs(scale_.y));
    auto s = std::make_unique<b2CircleShape>();
    s->m_p.Set(c.x, c.y);
    s->m_radius = std::max(r, kMinExtent);
    shapes_.push_back(std::move(s));
}

// Walks the corners and requires all turns to go the same way, so either winding passes. Nearly
// straight corners are ignored; if every corner is straight, no sign is found and the answer is
// false.
bool ShapeBuilder2D::IsConvex(std::span<const Vector2> p) {
    size_t n = p.size();
    if (n < 3) return false;
    int sign = 0;
    for (size_t i = 0; i < n; ++i) {
        float c = Cross(p[i], p[(i + 1) % n], p[(i + 2) % n]);
        if (std::fabs(c) < 1e-12f) continue;
        int s = c > 0 ? 1 : -1;
        if (sign == 0) sign = s;
        else if (s != sign) return false;
    }
    return sign != 0;
}

// Ear clipping: repeatedly cuts off a convex corner whose triangle holds no other remaining point,
// until three points are left. An outline of n points gives n - 2 triangles, so an L of 6 points
// gives 4. The result is empty for fewer than 3 points or when no corner can be cut.
std::vector<std::array<Vector2, 3>> ShapeBuilder2D::Triangulate(std::span<const Vector2> points) {
    std::vector<std::array<Vector2, 3>> out;
    std::vector<Vector2> v(points.begin(), points.end());
    if (v.size() < 3) return out;
    // The corner test below takes a positive cross product as convex, which holds only for
    // counterclockwise order.
    if (SignedArea(v) < 0) std::reverse(v.begin(), v.end());
    std::vector<size_t> idx(v.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    size_t guard = 0;
    while (idx.size() > 3 && guard++ < points.size() * points.size() + 8) {
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            size_t ip = idx[(i + idx.size() - 1) % idx.size()], ic = idx[i], in = idx[(i + 1) % idx.size()];
            const Vector2 &a = v[ip], &b = v[ic], &c = v[in];
            if (Cross(a, b, c) <= 0) continue;  // reflex or flat corner
            bool empty = true;
            for (size_t k : idx) {
                if (k == ip || k == ic || k == in) continue;
                if (InTriangle(v[k], a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            out.push_back({a, b, c});
            // Only the index list shrinks; v stays intact, so a, b and c remain valid. The scan
            // then restarts, as positions and neighbours have changed.
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) return {};  // self-intersecting outline
    }
    if (idx.size() == 3) out.push_back({v[idx[0]], v[idx[1]], v[idx[2]]});
    return out;
}

bool ShapeBuilder2D::AddConvex(std::span<const Vector2> p) {
    // Drop points closer than Box2D welds, then require a real area.
    b2Vec2 pts[b2_maxPolygonVertices];
    int n = 0;
    for (const Vector2& q : p) {
        b2Vec2 w(q.x, q.y);
        bool close = false;
        for (int k = 0; k < n; ++k)
            if (b2DistanceSquared(w, pts[k]) < 0.25f * b2_linearSlop * b2_linearSlop) close = true;
        if (!close && n < b2_maxPolygonVertices) pts[n++] = w;
    }
    // Box2D's Set asserts when fewer than three distinct points remain, so such input is turned
    // away first.
    if (n < 3) return false;
    std::vector<Vector2> kept;
    for (int k = 0; k < n; ++k) kept.emplace_back(pts[k].x, pts[k].y);
    if (std::fabs(SignedArea(kept)) < kMinArea) return false;
    auto s = std::make_unique<b2PolygonShape>();
    s->Set(pts, n);
    shapes_.push_back(std::move(s));
    return true;
}

void ShapeBuilder2D::AddPolygon(std::span<const Vector2> points) {
    if (points.size() < 3) return Fail("a polygon needs at least 3 points");
    if (points.size() > kMaxPoints) return Fail("a polygon has more than " + std::to_string(kMaxPoints) + " points");
    std::vector<Vector2> body;
    body.reserve(points.size());
    for (const Vector2& p : points) {
        if (!FiniteShape2D(p)) return Fail("a polygon point is not a number");
        body.push_back(ToBody(p));
    }
    // Small convex outlines stay one shape; those with more points than Box2D allows are split
    // like concave ones.
    if (body.size() <= static_cast<size_t>(b2_maxPolygonVertices) && IsConvex(body)) {
        if (!AddConvex(body)) Fail("the polygon has no area");
        return;
    }
    auto tris = Triangulate(body);
    if (tris.empty()) return Fail("the polygon outline crosses itself");
    size_t made = 0;
    // Sliver triangles without real area are skipped, and it is an error only if none is left.
    for (auto& t : tris) made += AddConvex(t) ? 1 : 0;
    if (made == 0) Fail("the polygon has no area");
}

void ShapeBuilder2D::AddEdges(std::span<const Vector2> points) {
    if (points.size() < 2) return Fail("an edge needs at least 2 points");
    if (points.size() > kMaxPoints) return Fail("an edge has more than " + std::to_string(kMaxPoints) + " points");
    // The chain stays open: 4 points give at most 3 segments, with none from last to first.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        if (!FiniteShape2D(points[i]) || !FiniteShape2D(points[i + 1])) return Fail("an edge point is not a number");
        Vector2 a = ToBody(points[i]), b = ToBody(points[i + 1]);
        // Segments shorter than the linear slop are left out, as Box2D treats such lengths as
        // negligible.
        if ((b - a).SqrMagnitude() < b2_linearSlop * b2_linearSlop) continue;
        auto s = std::make_unique<b2EdgeShape>();
        s->SetTwoSided(b2Vec2(a.x, a.y), b2Vec2(b.x, b.y));
        shapes_.push_back(std::move(s));
    }
}

}  // namespace engine

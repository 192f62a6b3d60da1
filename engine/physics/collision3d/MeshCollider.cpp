/*
 * Holds a triangle mesh and gives two views of it: WorldShape returns the oriented box around the
 * vertices for overlaps, while RaycastCollider tests the triangles themselves. Validate links the
 * two. It must run after each change to vertices or triangles, because it rebuilds the list of
 * usable triangles in valid_ and the local box in local_. The ray test visits only triangles in
 * valid_ and relies on their indices being in range.
 */
#include "engine/physics/collision3d/MeshCollider.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {
namespace {
bool FiniteMesh3D(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}

void MeshCollider::SetVertices(std::vector<Vector3> v) {
    vertices_ = std::move(v);
    Validate();
}
void MeshCollider::SetTriangles(std::vector<int> t) {
    triangles_ = std::move(t);
    Validate();
}
void MeshCollider::SetUV(std::vector<Vector2> uv) { uv_ = std::move(uv); }

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles, std::vector<Vector2> uv) {
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    uv_ = std::move(uv);
    Validate();
}

void MeshCollider::Validate() {
    valid_.clear();
    size_t bad = 0;
    size_t n = vertices_.size();
    // With 7 indices, triangles start at 0 and 3; the leftover index is counted below as one more
    // bad entry.
    for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        int a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        auto ok = [&](int k) { return k >= 0 && static_cast<size_t>(k) < n && FiniteMesh3D(vertices_[static_cast<size_t>(k)]); };
        // Stores the position of the first corner in triangles_, not the triangle number: the
        // third triangle is kept as 6.
        if (ok(a) && ok(b) && ok(c)) valid_.push_back(static_cast<int>(i));
        else ++bad;
    }
    if (triangles_.size() % 3 != 0) ++bad;
    bool first = true;
    local_ = {};
    for (const Vector3& v : vertices_) {
        if (!FiniteMesh3D(v)) continue;
        // The box starts at the first finite vertex; growing it from the default would always take
        // in the origin.
        if (first) local_ = {v, {}};
        else local_.Encapsulate(v);
        first = false;
    }
    // Triangles set before any vertices log nothing; SetVertices checks them again.
    if (bad && !vertices_.empty())
        Log::Error("MeshCollider on '" + (GetNode() ? GetNode()->GetName() : std::string("?")) + "': " +
                   std::to_string(bad) + " triangles refer to missing vertices and are left out");
}

Shape3D MeshCollider::WorldShape() const {
    Shape3D s;
    s.kind = Shape3D::Box;
    Transform* t = GetTransform();
    if (!t) return s;
    Quaternion q = t->GetRotation();
    Vector3 sc = t->GetLossyScale();
    s.center = t->TransformPoint(local_.center + GetCenter());
    s.axis[0] = q * Vector3{1, 0, 0};
    s.axis[1] = q * Vector3{0, 1, 0};
    s.axis[2] = q * Vector3{0, 0, 1};
    // The extents are half sizes already, so there is no factor of 0.5 here as there is in
    // BoxCollider.
    s.half = {std::fabs(local_.extents.x * sc.x), std::fabs(local_.extents.y * sc.y), std::fabs(local_.extents.z * sc.z)};
    return s;
}

bool MeshCollider::RaycastCollider(const Vector3& origin, const Vector3& dir, float maxDistance, RaycastHit& hit) const {
    Transform* t = GetTransform();
    if (!t || valid_.empty()) return false;
    Matrix4x4 toWorld = t->LocalToWorld();
    // Taking the ray into mesh space once is cheaper than taking each triangle into world space.
    Matrix4x4 toLocal = toWorld.Inverse();
    Vector3 c = GetCenter();
    Vector3 lo = toLocal.MultiplyPoint3x4(origin) - c;
    // Left unnormalized on purpose of scale: at a node scale of 2 a unit direction has length 0.5
    // here, and tl still measures along the world ray.
    Vector3 ld = toLocal.MultiplyVector(dir);
    if (ld.SqrMagnitude() < 1e-20f) return false;
    bool found = false;
    float best = maxDistance;
    for (int first : valid_) {
        size_t i = static_cast<size_t>(first);
        int ia = triangles_[i], ib = triangles_[i + 1], ic = triangles_[i + 2];
        const Vector3& a = vertices_[static_cast<size_t>(ia)];
        const Vector3& b = vertices_[static_cast<size_t>(ib)];
        const Vector3& cc = vertices_[static_cast<size_t>(ic)];
        Vector3 e1 = b - a, e2 = cc - a;
        // Möller-Trumbore test: u and v are the weights of corners b and cc, and tl is the
        // position along the ray.
        Vector3 p = Vector3::Cross(ld, e2);
        float det = Vector3::Dot(e1, p);
        // Near zero the ray runs parallel to the triangle or the triangle has no area. The sign is
        // ignored, so both faces can be hit.
        if (std::fabs(det) < 1e-12f) continue;
        float inv = 1.f / det;
        Vector3 s = lo - a;
        float u = Vector3::Dot(s, p) * inv;
        if (u < 0 || u > 1) continue;
        Vector3 qv = Vector3::Cross(s, e1);
        float v = Vector3::Dot(ld, qv) * inv;
        if (v < 0 || u + v > 1) continue;
        float tl = Vector3::Dot(e2, qv) * inv;
        // Drops triangles behind the origin or exactly at it.
        if (tl <= 0) continue;
        Vector3 wp = toWorld.MultiplyPoint3x4(lo + ld * tl + c);
        // Measured in world space, so it compares directly with maxDistance whatever the node's
        // scale.
        float dist = (wp - origin).Magnitude();
        if (dist > best) continue;
        // Each accepted hit lowers the limit, so the nearest triangle remains at the end.
        best = dist;
        found = true;
        hit = RaycastHit{};
        hit.collider = const_cast<MeshCollider*>(this);
        hit.distance = dist;
        hit.point = wp;
        hit.triangleIndex = first / 3;
        // Weights in the order a, b, cc: u = 0.25 and v = 0.25 give (0.5, 0.25, 0.25).
        hit.barycentricCoordinate = {1 - u - v, u, v};
        // The normal comes from the corners in world space, which keeps it right under uneven
        // scale.
        Vector3 wa = toWorld.MultiplyPoint3x4(a + c), wb = toWorld.MultiplyPoint3x4(b + c), wc = toWorld.MultiplyPoint3x4(cc + c);
        Vector3 n = Vector3::Cross(wb - wa, wc - wa).Normalized();
        // Turned to face the ray's origin, whatever the winding of the triangle.
        if (Vector3::Dot(n, dir) > 0) n = -n;
        hit.normal = n;
        // Corners beyond the end of uv_ count as (0, 0), so a short list is allowed.
        auto uvOf = [&](int k) { return static_cast<size_t>(k) < uv_.size() ? uv_[static_cast<size_t>(k)] : Vector2{}; };
        if (!uv_.empty()) hit.textureCoord = uvOf(ia) * (1 - u - v) + uvOf(ib) * u + uvOf(ic) * v;
    }
    return found;
}

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& t) {
    t.Base<Collider>()
        .Property("vertices", &MeshCollider::GetVertices, &MeshCollider::SetVertices, true)
        .Property("triangles", &MeshCollider::GetTriangles, &MeshCollider::SetTriangles, true)
        .Property("uv", &MeshCollider::GetUV, &MeshCollider::SetUV, true)
        .Property("triangleCount", &MeshCollider::GetTriangleCount);
}

}  // namespace engine

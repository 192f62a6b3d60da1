#pragma once
// A triangle mesh in the node's space (vertices, index triples and optional texture
// coordinates, one per vertex). Ray casts hit either side of a triangle and report the texture
// coordinate at the hit; for trigger overlaps the mesh counts as the oriented box around its
// vertices. Index triples that point outside the vertex list are left out (with an error line).
#include <vector>

#include "engine/physics/collision3d/Collider.h"

namespace engine {

class MeshCollider : public Collider {
    SPROUT_OBJECT(MeshCollider, Collider)
public:
    const std::vector<Vector3>& GetVertices() const { return vertices_; }
    void SetVertices(std::vector<Vector3> v);
    const std::vector<int>& GetTriangles() const { return triangles_; }
    void SetTriangles(std::vector<int> t);
    const std::vector<Vector2>& GetUV() const { return uv_; }
    void SetUV(std::vector<Vector2> uv);
    // All three at once.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles, std::vector<Vector2> uv = {});
    int GetTriangleCount() const { return static_cast<int>(valid_.size()); }

    Shape3D WorldShape() const override;
    bool RaycastCollider(const Vector3& origin, const Vector3& dir, float maxDistance, RaycastHit& hit) const override;

    static void Reflect(TypeBuilder<MeshCollider>& t);

private:
    void Validate();
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
    std::vector<Vector2> uv_;
    std::vector<int> valid_;  // first index of each usable triangle
    Bounds local_;
};

}  // namespace engine

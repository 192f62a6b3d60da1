#pragma once
// Queries and settings of the 2D physics world. Layer masks select node layers (bit n for
// layer n; -1 for all). Queries see placements changed since the last step (they sync first,
// see PhysicsWorld2D::autoSyncTransforms) and include triggers unless queriesHitTriggers is off.
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit2D.h"

namespace engine {

class Collider2D;
class TypeRegistry;

class Physics2D {
public:
    static constexpr int kAllLayers = -1;

    static Vector2 GetGravity();
    static void SetGravity(const Vector2& g);
    static bool GetQueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static void SyncTransforms();

    // The first collider (in creation order of the shapes) containing the point, or nullptr.
    static Collider2D* OverlapPoint(const Vector2& point, int layerMask = kAllLayers);
    // Every collider containing the point, written into `results`; returns the count written.
    static int OverlapPointNonAlloc(const Vector2& point, std::span<Collider2D*> results, int layerMask = kAllLayers);
    // Colliders overlapping `collider` (not itself, nor colliders of its own body).
    static int OverlapCollider(const Collider2D* collider, int layerMask, std::span<Collider2D*> results);
    // The nearest hit along the ray within `distance` (infinite when <= 0 or not finite). A
    // ray that starts inside a collider hits it at distance 0 with the normal against the ray.
    static RaycastHit2D Raycast(const Vector2& origin, const Vector2& direction, float distance = 0,
                                int layerMask = kAllLayers);
    // A 3D ray against 2D colliders: where the ray crosses each collider's plane (its node's
    // world z), nearest first. Used for pointer hits through any camera.
    static RaycastHit2D GetRayIntersection(const Vector3& origin, const Vector3& direction, float distance = 0,
                                           int layerMask = kAllLayers);

    static void Reflect(TypeRegistry& registry);
};

}  // namespace engine

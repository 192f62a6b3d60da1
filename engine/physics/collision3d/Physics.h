#pragma once
// Queries of the 3D collision layer. Layer masks select node layers (bit n for layer n; -1 for
// all). Rays do not hit colliders they start inside.
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/collision3d/RaycastHit.h"

namespace engine {

class TypeRegistry;

class Physics {
public:
    static constexpr int kAllLayers = -1;
    // The nearest hit within maxDistance (infinite when <= 0 or not finite).
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = 0,
                        int layerMask = kAllLayers);
    // Every hit, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance = 0,
                                              int layerMask = kAllLayers);
    static bool GetQueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    static void Reflect(TypeRegistry& registry);
};

}  // namespace engine

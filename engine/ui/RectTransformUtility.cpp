/*
 * Projects screen points onto a rectangle's plane and tests whether they fall inside it. The
 * queries build on each other: the containment test needs the local point, which needs the world
 * point, and a failure there makes the callers return false too.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, const Vector2& screen,
                                                              const Camera* cam, Vector3& world) {
    if (!rect) return false;
    Ray ray = cam ? cam->ScreenPointToRay({screen.x, screen.y, 0}) : Ray{{screen.x, screen.y, -100}, {0, 0, 1}};
    Vector3 normal = rect->Forward();
    Vector3 origin = rect->GetPosition();
    float denom = Vector3::Dot(ray.direction, normal);
    if (std::fabs(denom) < 1e-7f) return false;
    // The distance along the ray to the plane: with no camera, a rectangle at z 0 facing along z
    // gives (0 + 100) / 1 = 100.
    float t = Vector3::Dot(origin - ray.origin, normal) / denom;
    world = ray.GetPoint(t);
    return std::isfinite(world.x) && std::isfinite(world.y) && std::isfinite(world.z);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screen,
                                                              const Camera* cam, Vector2& local) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screen, cam, world)) return false;
    Vector3 l = rect->InverseTransformPoint(world);
    local = {l.x, l.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screen, const Camera* cam) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screen, cam, local)) return false;
    Rect r = rect->GetRect();
    // The edges count as inside, so a point on the border shared by two rectangles is in both.
    return local.x >= r.x && local.x <= r.xMax() && local.y >= r.y && local.y <= r.yMax();
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* cam, const Vector3& world) {
    if (!cam) return {world.x, world.y};
    Vector3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y};
}

}  // namespace engine

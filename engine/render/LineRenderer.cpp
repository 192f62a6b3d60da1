/*
 * Turns a list of points into one draw item holding a coloured band. The setters check counts and
 * indices before touching the points, and Collect converts the points to world space, gives each
 * its width and colour, and leaves the quads to LineStrip::Emit. The scratch vector strip_ is
 * refilled on each Collect and keeps its capacity between frames.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/LineStrip.h"

namespace engine {
namespace {
constexpr int kMaxPoints = 100000;
}

void LineRenderer::SetPositionCount(int count) {
    if (count < 0 || count > kMaxPoints) {
        Log::Error("LineRenderer: refused position count " + std::to_string(count) + " on '" + GetName() + "'");
        return;
    }
    positions.resize(static_cast<size_t>(count));
}

void LineRenderer::SetPosition(int index, const Vector3& p) {
    if (index < 0 || index >= GetPositionCount()) {
        Log::Error("LineRenderer: position index " + std::to_string(index) + " out of range on '" + GetName() + "'");
        return;
    }
    positions[static_cast<size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= GetPositionCount()) return {};
    return positions[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(const std::vector<Vector3>& points) {
    // An oversized list is refused whole and without a log line; the old points stay.
    if (points.size() > static_cast<size_t>(kMaxPoints)) return;
    positions = points;
}

void LineRenderer::Collect(const RenderView& view, DrawList& list) {
    size_t n = positions.size();
    // At least two points are needed, which also keeps the division by n - 1 below from dividing
    // by zero.
    if (n < 2 || !view.camera) return;
    Matrix4x4 toWorld = useWorldSpace ? Matrix4x4::Identity() : GetTransform()->LocalToWorld();
    strip_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        // Blends by point index, not by distance: five points get 0, 0.25, 0.5, 0.75 and 1 however
        // far apart they are.
        float t = static_cast<float>(i) / static_cast<float>(n - 1);
        strip_[i] = {toWorld.MultiplyPoint3x4(positions[i]), LerpUnclamped(startWidth, endWidth, t) * widthMultiplier,
                     Color::Lerp(startColor, endColor, t) * MaterialColor(), t};
    }
    Vector3 center;
    // The first point's depth stands for the whole line in sorting, so a line that cannot project
    // it is not drawn.
    if (!view.ToTarget(strip_[0].position, center)) return;
    // The item must be open before Emit, which appends its quads to the current item.
    DrawItem& item = BeginItem(list, MaterialTexture(), center.z);
    LineStrip::Emit(strip_, loop, view, view.camera->GetTransform()->Up(), list);
    list.End(item);
}

void LineRenderer::Reflect(TypeBuilder<LineRenderer>& t) {
    t.Base<Renderer>()
        .Field("positions", &LineRenderer::positions)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("loop", &LineRenderer::loop)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("widthMultiplier", &LineRenderer::widthMultiplier)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Property("positionCount", &LineRenderer::GetPositionCount, &LineRenderer::SetPositionCount)
        .Method("SetPosition", &LineRenderer::SetPosition)
        .Method("GetPosition", &LineRenderer::GetPosition)
        .Method("SetPositions", &LineRenderer::SetPositions);
}

}  // namespace engine

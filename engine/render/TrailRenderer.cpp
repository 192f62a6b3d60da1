/*
 * Leaves a fading band behind a moving node by sampling its position into points_ and turning them
 * into a strip to draw. OnLateTick drops expired points and may append a new one; Collect rebuilds
 * strip_ from the live head and the stored points and passes it to LineStrip. points_ stays in
 * birth order, so expiry can stop at the first young point and Collect can walk it backwards.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {
constexpr size_t kMaxTrailPoints = 4096;
}

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    points_.clear();
}

void TrailRenderer::OnLateTick() {
    double now = Time::time();
    double keep = time > 0 ? time : 0;
    while (!points_.empty() && now - points_.front().born > keep) points_.erase(points_.begin());
    // Expiry has already run, so a trail that stops emitting still fades away.
    if (!emitting) return;
    Vector3 p = GetTransform()->GetPosition();
    if (points_.empty() || Vector3::Distance(points_.back().position, p) >= minVertexDistance) {
        if (points_.size() >= kMaxTrailPoints) points_.erase(points_.begin());
        points_.push_back({p, now});
    }
}

void TrailRenderer::Collect(const RenderView& view, DrawList& list) {
    if (!view.camera) return;
    double now = Time::time();
    // The floor keeps the division in add finite when time is zero or negative.
    float life = time > 1e-6f ? time : 1e-6f;
    strip_.clear();
    // Newest first: the head at the node, then older points.
    Vector3 head = GetTransform()->GetPosition();
    // t is age over life: with time 5, a point 2 seconds old gets t = 0.4, and widths 1 to 0 give
    // 0.6 before the multiplier.
    auto add = [&](const Vector3& p, double born) {
        float t = Clamp01(static_cast<float>((now - born) / life));
        strip_.push_back({p, LerpUnclamped(startWidth, endWidth, t) * widthMultiplier,
                          Color::Lerp(startColor, endColor, t) * MaterialColor(), t});
    };
    // The loop leaves out the newest stored point when it coincides with this head, which avoids a
    // zero-length first segment.
    add(head, now);
    for (auto it = points_.rbegin(); it != points_.rend(); ++it)
        if (Vector3::Distance(it->position, head) > 1e-6f || it != points_.rbegin()) add(it->position, it->born);
    if (strip_.size() < 2) return;
    Vector3 c;
    if (!view.ToTarget(head, c)) return;
    DrawItem& item = BeginItem(list, MaterialTexture(), c.z);
    LineStrip::Emit(strip_, false, view, view.camera->GetTransform()->Up(), list);
    list.End(item);
}

void TrailRenderer::Reflect(TypeBuilder<TrailRenderer>& t) {
    t.Base<Renderer>()
        .Field("time", &TrailRenderer::time)
        .Field("startWidth", &TrailRenderer::startWidth)
        .Field("endWidth", &TrailRenderer::endWidth)
        .Field("widthMultiplier", &TrailRenderer::widthMultiplier)
        .Field("startColor", &TrailRenderer::startColor)
        .Field("endColor", &TrailRenderer::endColor)
        .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .Field("emitting", &TrailRenderer::emitting)
        .Property("positionCount", &TrailRenderer::GetPositionCount)
        .Method("Clear", &TrailRenderer::Clear);
}

}  // namespace engine

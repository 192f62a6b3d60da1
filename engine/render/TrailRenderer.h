#pragma once
// A band that follows its node: points are left behind as the node moves and fade out after
// `time` seconds. The newest point (at the node) gets the start width and colour.
#include <vector>

#include "engine/render/LineStrip.h"
#include "engine/render/Renderer.h"

namespace engine {

class TrailRenderer : public Renderer {
    SPROUT_OBJECT(TrailRenderer, Renderer)
public:
    float time = 5;
    float startWidth = 1;
    float endWidth = 0;
    float widthMultiplier = 1;
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    float minVertexDistance = 0.1f;
    bool emitting = true;

    void Clear() { points_.clear(); }
    int GetPositionCount() const { return static_cast<int>(points_.size()); }

    void Collect(const RenderView& view, DrawList& list) override;
    static void Reflect(TypeBuilder<TrailRenderer>& t);

protected:
    void OnEnable() override;
    void OnLateTick() override;

private:
    struct Point {
        Vector3 position;
        double born;
    };
    std::vector<Point> points_;  // oldest first
    std::vector<StripPoint> strip_;
};

}  // namespace engine

#pragma once
// A band through a list of points, with widths and colours blended from start to end.
#include <vector>

#include "engine/render/LineStrip.h"
#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
    SPROUT_OBJECT(LineRenderer, Renderer)
public:
    std::vector<Vector3> positions;
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    float widthMultiplier = 1;
    Color startColor = Color::White();
    Color endColor = Color::White();

    int GetPositionCount() const { return static_cast<int>(positions.size()); }
    // Resizes (0..100000; new points at the origin).
    void SetPositionCount(int count);
    // Out-of-range indices are refused with an error line.
    void SetPosition(int index, const Vector3& p);
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& points);

    void Collect(const RenderView& view, DrawList& list) override;
    static void Reflect(TypeBuilder<LineRenderer>& t);

private:
    std::vector<StripPoint> strip_;
};

}  // namespace engine

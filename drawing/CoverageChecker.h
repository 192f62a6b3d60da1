#pragma once
// What the two coverage checkers share: check points over a figure, removed as the pen passes
// close to them; progress is the removed share. Taps move points aside (a reverse tap brings
// them back), drags remove them for good. Points sit in a CoverageIndex, so a pen spot tests
// only nearby points and the result equals testing every point.
#include <memory>
#include <vector>

#include "drawing/CoverageIndex.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
class Texture;
}  // namespace engine
class Painter;

class CoverageChecker : public engine::Component {
    SPROUT_OBJECT(CoverageChecker, engine::Component)
public:
    bool canResetData = true;
    bool m_isDown = false;
    engine::Vector2 m_prevMousePosition;
    engine::Vector2 m_lerpSize;
    int m_totalCount = 0;

    float Progress() const;
    void SetDataByTexture(engine::Texture* texture, engine::Texture* penTexture, float brushScale, int minAlpha);
    void Reset();
    void ClickDraw(const engine::Vector3& screenPos, engine::Camera* camera = nullptr, bool isReverse = false);
    void Drawing(const engine::Vector3& screenPos, engine::Camera* camera = nullptr);
    void EndDraw() { m_isDown = false; }
    std::vector<engine::Vector2> CheckPoints() const { return index_.Collect(CoverageIndex::ToCover); }
    std::vector<engine::Vector2> RemovePoints() const { return index_.Collect(CoverageIndex::Tapped); }
    const CoverageIndex& Index() const { return index_; }

    // Builds the check points from a picture's alpha, as SetDataByTexture stores them.
    static std::vector<engine::Vector2> PointsFromTexture(const engine::Texture* texture, int stepX, int stepY, int minAlpha);

protected:
    virtual Painter* CheckedPainter() const = 0;
    virtual std::vector<engine::Vector2>* DataPoints() = 0;
    virtual engine::Vector2* DataGrid() = 0;
    virtual void MakeData() = 0;
    void OnStart() override;

private:
    bool ToLocal(const engine::Vector3& screenPos, engine::Camera* camera, engine::Vector2& out) const;
    void WriteBack();
    CoverageIndex index_;
};

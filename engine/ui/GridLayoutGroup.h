#pragma once
// Lays its active child rectangles out in a grid of equal cells, row by row (or column by
// column) from a start corner, inside its padding, aligned as a block by childAlignment.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace engine {

enum class GridConstraint : int { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

class GridLayoutGroup : public Component {
    SPROUT_OBJECT(GridLayoutGroup, Component)
public:
    Vector4 padding;  // left, right, top, bottom
    Vector2 cellSize{100, 100};
    Vector2 spacing;
    int startCorner = 0;  // 0 upper left, 1 upper right, 2 lower left, 3 lower right
    int startAxis = 0;    // 0 fill rows first, 1 fill columns first
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    GridConstraint constraint = GridConstraint::Flexible;
    int GetConstraintCount() const { return constraintCount_; }
    void SetConstraintCount(int n) { constraintCount_ = n < 1 ? 1 : n; }

    // Places the children now (also done every frame after the ticks).
    void Layout();
    static void Reflect(TypeBuilder<GridLayoutGroup>& t);

protected:
    void OnEnable() override { Layout(); }
    void OnLateTick() override { Layout(); }

private:
    int constraintCount_ = 2;
};

}  // namespace engine

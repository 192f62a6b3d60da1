/*
 * Places the active child rectangles of a node in equal cells. Layout derives the column and row
 * counts from the constraint or the free space, aligns the whole block inside the padding, then
 * maps each child index to a cell. It runs when the component is enabled and on every late tick,
 * so positions set by hand on the children are overwritten.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Node.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void GridLayoutGroup::Layout() {
    auto* rt = dynamic_cast<RectTransform*>(GetTransform());
    if (!rt) return;
    std::vector<RectTransform*> children;
    for (auto& c : GetNode()->Children())
        if (c->GetActiveSelf())
            if (auto* crt = dynamic_cast<RectTransform*>(c->GetTransform())) children.push_back(crt);
    int n = static_cast<int>(children.size());
    // Without this exit the column or row count would become 0 and the divisions below would
    // divide by zero.
    if (n == 0) return;
    Rect r = rt->GetRect();
    float cw = std::max(0.f, cellSize.x), ch = std::max(0.f, cellSize.y);
    int cols = 1, rows = 1;
    if (constraint == GridConstraint::FixedColumnCount) {
        // The setter keeps the count at 1 or more. The other dimension is rounded up: 7 children
        // in 3 columns need (7 + 2) / 3 = 3 rows.
        cols = std::min(constraintCount_, n);
        rows = (n + cols - 1) / cols;
    } else if (constraint == GridConstraint::FixedRowCount) {
        rows = std::min(constraintCount_, n);
        cols = (n + rows - 1) / rows;
    } else {
        float w = r.width - padding.x - padding.y, h = r.height - padding.z - padding.w;
        if (startAxis == 0) {
            // n cells need only n - 1 gaps, so one spacing is added to the width before dividing.
            // Width 320, cell 100 and spacing 10 give 330 / 110 = 3 columns; the 0.001 keeps
            // rounding error from turning an exact fit into 2.
            cols = cw + spacing.x > 0 ? std::max(1, static_cast<int>(std::floor((w + spacing.x + 0.001f) / (cw + spacing.x)))) : 1;
            cols = std::min(cols, n);
            rows = (n + cols - 1) / cols;
        } else {
            rows = ch + spacing.y > 0 ? std::max(1, static_cast<int>(std::floor((h + spacing.y + 0.001f) / (ch + spacing.y)))) : 1;
            rows = std::min(rows, n);
            cols = (n + rows - 1) / rows;
        }
    }
    Vector2 required{cols * cw + (cols - 1) * spacing.x, rows * ch + (rows - 1) * spacing.y};
    float availW = r.width - padding.x - padding.y, availH = r.height - padding.z - padding.w;
    // The alignment value splits into a horizontal part and a vertical part, each 0 to 2. Value 5
    // gives ax 2 and ay 1, which puts all the spare width to the left and half the spare height
    // above.
    int ax = static_cast<int>(childAlignment) % 3, ay = static_cast<int>(childAlignment) / 3;
    float startX = padding.x + (availW - required.x) * (ax * 0.5f);
    float startY = padding.z + (availH - required.y) * (ay * 0.5f);
    for (int i = 0; i < n; ++i) {
        int x, y;
        if (startAxis == 0) {
            x = i % cols;
            y = i / cols;
        } else {
            x = i / rows;
            y = i % rows;
        }
        // Odd corners mirror the columns and corners 2 and 3 mirror the rows. In 3 columns, x = 0
        // becomes 2.
        if (startCorner % 2 == 1) x = cols - 1 - x;
        if (startCorner / 2 == 1) y = rows - 1 - y;
        RectTransform* c = children[static_cast<size_t>(i)];
        // Both anchors go to the parent's top left corner, the origin that the position below is
        // measured from.
        if (c->GetAnchorMin() != Vector2{0, 1}) c->SetAnchorMin({0, 1});
        if (c->GetAnchorMax() != Vector2{0, 1}) c->SetAnchorMax({0, 1});
        c->SetSizeDelta({cw, ch});
        Vector2 pivot = c->GetPivot();
        // The position is that of the child's pivot, and y is negative because rows run downwards.
        // With no padding or offset, a 100 by 100 cell with a centred pivot lands at (50, -50).
        Vector2 pos{startX + x * (cw + spacing.x) + cw * pivot.x, -(startY + y * (ch + spacing.y) + ch * (1 - pivot.y))};
        if (c->GetAnchoredPosition() != pos) c->SetAnchoredPosition(pos);
    }
}

void GridLayoutGroup::Reflect(TypeBuilder<GridLayoutGroup>& t) {
    t.Base<Component>()
        .Field("padding", &GridLayoutGroup::padding)
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("startCorner", &GridLayoutGroup::startCorner)
        .Field("startAxis", &GridLayoutGroup::startAxis)
        .Property("childAlignment", [](GridLayoutGroup* g) { return static_cast<int>(g->childAlignment); },
                  [](GridLayoutGroup* g, int a) { if (a >= 0 && a <= 8) g->childAlignment = static_cast<TextAnchor>(a); }, true)
        .Property("constraint", [](GridLayoutGroup* g) { return static_cast<int>(g->constraint); },
                  [](GridLayoutGroup* g, int c) { if (c >= 0 && c <= 2) g->constraint = static_cast<GridConstraint>(c); }, true)
        .Property("constraintCount", &GridLayoutGroup::GetConstraintCount, &GridLayoutGroup::SetConstraintCount, true)
        .Method("Layout", &GridLayoutGroup::Layout);
}

}  // namespace engine

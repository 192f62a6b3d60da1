/*
 * Finds the points near a position through a uniform grid and tracks the state of each. Build
 * sorts point indices by cell into one flat array, and Visit walks the cells that a circle's
 * bounding square touches. Move and FirstWithin are filters on top of Visit. The grid stays fixed
 * between builds; only states change, and counts_ must change with them because Count and Collect
 * rely on it.
 */
#include "drawing/CoverageIndex.h"

#include <algorithm>
#include <cmath>

using engine::Vector2;

void CoverageIndex::Build(std::vector<Vector2> points, float radius) {
    points_ = std::move(points);
    state_.assign(points_.size(), ToCover);
    counts_[ToCover] = static_cast<int>(points_.size());
    counts_[Tapped] = counts_[Removed] = 0;
    cols_ = rows_ = 0;
    cellStart_.clear();
    order_.clear();
    // cols_ is 0 at this point, which is how Visit recognises an index without points.
    if (points_.empty()) return;
    float maxX = points_[0].x, maxY = points_[0].y;
    minX_ = maxX;
    minY_ = maxY;
    for (const Vector2& p : points_) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        minX_ = std::min(minX_, p.x);
        minY_ = std::min(minY_, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    const float extent = std::max(maxX - minX_, maxY - minY_);
    // Cells of about the query radius, at most 512 per side.
    cell_ = std::max({std::isfinite(radius) ? radius : 0.f, extent / 512.f, 1e-6f});
    cols_ = std::max(1, static_cast<int>(std::floor((maxX - minX_) / cell_)) + 1);
    rows_ = std::max(1, static_cast<int>(std::floor((maxY - minY_) / cell_)) + 1);
    cellStart_.assign(static_cast<size_t>(cols_) * rows_ + 1, 0);
    // A point left at -1 keeps its place and state in points_ and state_ but belongs to no cell,
    // so Visit never reports it.
    std::vector<int> cellOf(points_.size(), -1);
    for (size_t i = 0; i < points_.size(); ++i) {
        const Vector2& p = points_[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;  // never within any radius
        const int cx = std::clamp(static_cast<int>((p.x - minX_) / cell_), 0, cols_ - 1);
        const int cy = std::clamp(static_cast<int>((p.y - minY_) / cell_), 0, rows_ - 1);
        cellOf[i] = cy * cols_ + cx;
        // Counted one slot further on, so that the running sum below turns counts into start
        // offsets: cells holding 2, 0 and 3 points give 0, 2, 2, 5.
        ++cellStart_[static_cast<size_t>(cellOf[i]) + 1];
    }
    for (size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
    order_.assign(static_cast<size_t>(cellStart_.back()), 0);
    // A moving copy of the starts, as cellStart_ itself must stay intact for Visit. Filling in
    // index order leaves the indices within a cell ascending.
    std::vector<int> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (size_t i = 0; i < points_.size(); ++i)
        if (cellOf[i] >= 0) order_[static_cast<size_t>(fill[static_cast<size_t>(cellOf[i])]++)] = static_cast<int>(i);
}

template <class F>
void CoverageIndex::Visit(Vector2 at, float radius, F&& f) const {
    if (cols_ == 0 || !(radius > 0) || !std::isfinite(at.x) || !std::isfinite(at.y)) return;
    // With minX_ 0, cell_ 0.24, at.x 1 and radius 0.24 the columns run from 3 to 5. A spot beside
    // the grid gives a first column above the last, and the loops do nothing.
    const int x0 = std::max(0, static_cast<int>(std::floor((at.x - radius - minX_) / cell_)));
    const int x1 = std::min(cols_ - 1, static_cast<int>(std::floor((at.x + radius - minX_) / cell_)));
    const int y0 = std::max(0, static_cast<int>(std::floor((at.y - radius - minY_) / cell_)));
    const int y1 = std::min(rows_ - 1, static_cast<int>(std::floor((at.y + radius - minY_) / cell_)));
    const float r2 = radius * radius;
    for (int cy = y0; cy <= y1; ++cy)
        for (int cx = x0; cx <= x1; ++cx) {
            const size_t c = static_cast<size_t>(cy) * cols_ + cx;
            for (int k = cellStart_[c]; k < cellStart_[c + 1]; ++k) {
                const int i = order_[static_cast<size_t>(k)];
                const Vector2& p = points_[static_cast<size_t>(i)];
                const float dx = p.x - at.x, dy = p.y - at.y;
                if (dx * dx + dy * dy < r2) f(i);
            }
        }
}

int CoverageIndex::Move(Vector2 at, float radius, State from, State to) {
    int moved = 0;
    // Changing states during the walk is allowed because Visit reads only the grid and the
    // positions.
    Visit(at, radius, [&](int i) {
        if (state_[static_cast<size_t>(i)] != from) return;
        state_[static_cast<size_t>(i)] = to;
        --counts_[from];
        ++counts_[to];
        ++moved;
    });
    return moved;
}

int CoverageIndex::FirstWithin(Vector2 at, float radius, State state) const {
    int best = -1;
    Visit(at, radius, [&](int i) {
        // Visit goes cell by cell, not in index order, so the smallest index has to be kept.
        if (state_[static_cast<size_t>(i)] == state && (best < 0 || i < best)) best = i;
    });
    return best;
}

// An index out of range is ignored. Setting the state a point already has leaves the counts as
// they were.
void CoverageIndex::Set(int index, State s) {
    if (index < 0 || index >= Size()) return;
    uint8_t& cur = state_[static_cast<size_t>(index)];
    --counts_[cur];
    cur = s;
    ++counts_[s];
}

std::vector<Vector2> CoverageIndex::Collect(State s) const {
    std::vector<Vector2> out;
    // counts_ is the exact number of points in this state, so the vector does not grow in the
    // loop.
    out.reserve(static_cast<size_t>(counts_[s]));
    for (size_t i = 0; i < points_.size(); ++i)
        if (state_[i] == s) out.push_back(points_[i]);
    return out;
}

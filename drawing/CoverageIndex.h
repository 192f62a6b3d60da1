#pragma once
// The check points of a coverage checker in a uniform grid, so that a pen spot looks only at
// the points of the cells it overlaps. Every point is in one of three states: still to cover,
// covered by a tap (can come back), removed for good. A query gives exactly the points that a
// test of every point would give (distance strictly below the radius), in index order.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

class CoverageIndex {
public:
    enum State : uint8_t { ToCover = 0, Tapped = 1, Removed = 2 };

    // Builds the grid for queries of about `radius` (cells no smaller than that).
    void Build(std::vector<engine::Vector2> points, float radius);
    // Points in state `from` strictly within `radius` of `at` go to state `to`; returns how many.
    int Move(engine::Vector2 at, float radius, State from, State to);
    // Like Move, but only the first such point in index order (-1 when none).
    int FirstWithin(engine::Vector2 at, float radius, State state) const;
    bool AnyWithin(engine::Vector2 at, float radius, State state) const { return FirstWithin(at, radius, state) >= 0; }
    void Set(int index, State s);

    int Count(State s) const { return counts_[s]; }
    int Size() const { return static_cast<int>(points_.size()); }
    const std::vector<engine::Vector2>& Points() const { return points_; }
    State StateOf(int i) const { return static_cast<State>(state_[static_cast<size_t>(i)]); }
    // The points of one state, in index order.
    std::vector<engine::Vector2> Collect(State s) const;

private:
    template <class F>
    void Visit(engine::Vector2 at, float radius, F&& f) const;
    std::vector<engine::Vector2> points_;
    std::vector<uint8_t> state_;
    int counts_[3] = {0, 0, 0};
    // Cells in rows; cellStart_ has one more entry than cells (indices into order_).
    float minX_ = 0, minY_ = 0, cell_ = 1;
    int cols_ = 0, rows_ = 0;
    std::vector<int> cellStart_, order_;
};

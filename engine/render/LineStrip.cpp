/*
 * Projects world points to target pixels, then lays a quad along each segment. Neighbouring quads
 * share the edge at their common point, so the band has no gaps at corners. The thread_local
 * buffers keep their capacity between calls.
 */
#include "engine/render/LineStrip.h"

#include <cmath>

namespace engine {

void LineStrip::Emit(const std::vector<StripPoint>& pts, bool loop, const RenderView& view, const Vector3& up,
                     DrawList& list) {
    size_t n = pts.size();
    if (n < 2) return;
    thread_local std::vector<Vector3> screen;
    thread_local std::vector<float> half;
    screen.resize(n);
    half.resize(n);
    for (size_t i = 0; i < n; ++i) {
        Vector3 a, b;
        // Projection finishes before the first quad is added, so one failing point leaves the item
        // without a partial band. A width that projects to 10 pixels gives a half width of 5.
        if (!view.ToTarget(pts[i].position, a) || !view.ToTarget(pts[i].position + up * pts[i].width, b)) return;
        screen[i] = a;
        half[i] = 0.5f * Vector2::Distance({a.x, a.y}, {b.x, b.y});
    }
    // Averages the directions of the segments meeting at a point: (1, 0) and (0, 1) give about
    // (0.71, 0.71). Open ends use their single segment.
    auto dirAt = [&](size_t i) {
        Vector2 d;
        if (i + 1 < n) d += Vector2{screen[i + 1].x - screen[i].x, screen[i + 1].y - screen[i].y}.Normalized();
        else if (loop) d += Vector2{screen[0].x - screen[i].x, screen[0].y - screen[i].y}.Normalized();
        if (i > 0) d += Vector2{screen[i].x - screen[i - 1].x, screen[i].y - screen[i - 1].y}.Normalized();
        else if (loop) d += Vector2{screen[0].x - screen[n - 1].x, screen[0].y - screen[n - 1].y}.Normalized();
        return d.Normalized();
    };
    auto edge = [&](size_t i, DrawVertex& l, DrawVertex& r) {
        Vector2 d = dirAt(i);
        Vector2 nrm{-d.y, d.x};
        l.x = screen[i].x + nrm.x * half[i];
        l.y = screen[i].y + nrm.y * half[i];
        r.x = screen[i].x - nrm.x * half[i];
        r.y = screen[i].y - nrm.y * half[i];
        l.u = r.u = pts[i].u;
        l.v = 0;
        r.v = 1;
        SetVertexColor(l, pts[i].color);
        SetVertexColor(r, pts[i].color);
    };
    size_t segments = loop ? n : n - 1;
    DrawVertex l0, r0, l1, r1;
    edge(0, l0, r0);
    for (size_t s = 0; s < segments; ++s) {
        // With loop and four points, the last segment joins point 3 to point 0.
        size_t next = (s + 1) % n;
        edge(next, l1, r1);
        list.AddQuad(l0, l1, r1, r0);
        l0 = l1;
        r0 = r1;
    }
}

}  // namespace engine

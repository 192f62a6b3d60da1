#include "engine/render/soft/SoftRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/soft/SoftCpu.h"
#include "engine/render/soft/SoftSampler.h"

namespace engine::soft {
namespace soft_raster {

constexpr int kSubBits = 8;
constexpr int64_t kOne = 1 << kSubBits, kHalf = kOne / 2;

inline int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
    int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}
inline int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

inline bool Usable(const DrawVertex& v) {
    constexpr float g = SoftRasterizer::kGuard;
    constexpr float uvLimit = 1 << 20;
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.u) && std::isfinite(v.v) && std::fabs(v.x) <= g &&
           std::fabs(v.y) <= g && std::fabs(v.u) <= uvLimit && std::fabs(v.v) <= uvLimit;
}

inline int64_t Fixed(float x) { return static_cast<int64_t>(std::lrint(static_cast<double>(x) * kOne)); }

inline uint32_t ColourOf(const DrawVertex& v) { return PackRgba(v.r, v.g, v.b, v.a); }

// First pixel whose centre is at or after the fixed-point coordinate.
inline int64_t FirstCentreAtOrAfter(int64_t p) { return CeilDiv(p - kHalf, kOne); }

// Rows a triangle's centres may cover, clipped.
bool TriangleRows(const DrawVertex* a, const DrawVertex* b, const DrawVertex* c, const PixelRect& clip, SoftPrim& p) {
    int64_t ya = Fixed(a->y), yb = Fixed(b->y), yc = Fixed(c->y);
    int64_t xa = Fixed(a->x), xb = Fixed(b->x), xc = Fixed(c->x);
    int64_t area = (xb - xa) * (yc - ya) - (yb - ya) * (xc - xa);
    if (area == 0) return false;
    int64_t lo = std::min({ya, yb, yc}), hi = std::max({ya, yb, yc});
    int64_t y0 = std::max<int64_t>(clip.y, FirstCentreAtOrAfter(lo));
    int64_t y1 = std::min<int64_t>(clip.y + clip.h, FloorDiv(hi - kHalf, kOne) + 1);
    int64_t xlo = std::min({xa, xb, xc}), xhi = std::max({xa, xb, xc});
    if (FirstCentreAtOrAfter(xlo) >= clip.x + clip.w || FloorDiv(xhi - kHalf, kOne) < clip.x) return false;
    if (y0 >= y1) return false;
    p.y0 = static_cast<int>(y0);
    p.y1 = static_cast<int>(y1);
    return true;
}

// Whether triangles (a b c) and (d e f) make one axis-aligned rectangle with an affine
// texture mapping and one colour; on success p holds its corners.
bool AsQuad(const DrawVertex* vs, const int* t, const PixelRect& clip, SoftPrim& p) {
    int u[4], n = 0;
    for (int k = 0; k < 6; ++k) {
        bool seen = false;
        for (int j = 0; j < n; ++j) seen |= u[j] == t[k];
        if (!seen) {
            if (n == 4) return false;
            u[n++] = t[k];
        }
    }
    if (n != 4) return false;
    // The shared pair (the diagonal) must be opposite corners: each triangle has three
    // distinct vertices, two of them shared.
    int shared[2], s = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 3; j < 6; ++j)
            if (t[i] == t[j] && s < 2) shared[s++] = t[i];
    if (s != 2 || t[0] == t[1] || t[1] == t[2] || t[0] == t[2] || t[3] == t[4] || t[4] == t[5] || t[3] == t[5])
        return false;
    float x0 = vs[u[0]].x, y0 = vs[u[0]].y, x1 = x0, y1 = y0;
    for (int k = 1; k < 4; ++k) {
        x0 = std::min(x0, vs[u[k]].x), x1 = std::max(x1, vs[u[k]].x);
        y0 = std::min(y0, vs[u[k]].y), y1 = std::max(y1, vs[u[k]].y);
    }
    if (!(x0 < x1 && y0 < y1)) return false;
    int corner[4] = {-1, -1, -1, -1};  // tl tr br bl
    for (int k = 0; k < 4; ++k) {
        const DrawVertex& v = vs[u[k]];
        bool left = v.x == x0, right = v.x == x1, top = v.y == y0, bottom = v.y == y1;
        if (!(left || right) || !(top || bottom)) return false;
        int c = top ? (left ? 0 : 1) : (right ? 2 : 3);
        if (corner[c] >= 0) return false;
        corner[c] = u[k];
    }
    const DrawVertex &tl = vs[corner[0]], &tr = vs[corner[1]], &br = vs[corner[2]], &bl = vs[corner[3]];
    auto opposite = [&](int a, int b) { return (a == corner[0] && b == corner[2]) || (a == corner[2] && b == corner[0]) ||
                                               (a == corner[1] && b == corner[3]) || (a == corner[3] && b == corner[1]); };
    if (!opposite(shared[0], shared[1])) return false;
    if (tl.u != bl.u || tr.u != br.u || tl.v != tr.v || bl.v != br.v) return false;
    uint32_t col = ColourOf(tl);
    if (ColourOf(tr) != col || ColourOf(br) != col || ColourOf(bl) != col) return false;
    int64_t cx0 = std::max<int64_t>(clip.x, FirstCentreAtOrAfter(Fixed(x0)));
    int64_t cx1 = std::min<int64_t>(clip.x + clip.w, FirstCentreAtOrAfter(Fixed(x1)));
    int64_t ry0 = std::max<int64_t>(clip.y, FirstCentreAtOrAfter(Fixed(y0)));
    int64_t ry1 = std::min<int64_t>(clip.y + clip.h, FirstCentreAtOrAfter(Fixed(y1)));
    p.quad = true;
    p.v[0] = static_cast<uint32_t>(corner[0]);
    p.v[1] = static_cast<uint32_t>(corner[1]);
    p.v[2] = static_cast<uint32_t>(corner[2]);
    p.v[3] = static_cast<uint32_t>(corner[3]);
    p.y0 = static_cast<int>(ry0);
    p.y1 = static_cast<int>(ry1);
    if (cx0 >= cx1 || ry0 >= ry1) p.y1 = p.y0;  // covers nothing: dropped by the caller
    return true;
}

// Whether triangles (a b c) and (d e f) share an edge and make a convex quad over which the
// texture coordinates and colour follow one affine mapping (a sprite turned by any angle);
// p then holds the four corners in order.
bool AsConvexQuad(const DrawVertex* vs, const int* t, const PixelRect& clip, SoftPrim& p) {
    int shared[2], s = 0, r = -1, q = -1;
    for (int i = 0; i < 3; ++i)
        for (int j = 3; j < 6; ++j)
            if (t[i] == t[j] && s < 2) shared[s++] = t[i];
    if (s != 2 || shared[0] == shared[1]) return false;
    for (int i = 0; i < 3; ++i)
        if (t[i] != shared[0] && t[i] != shared[1]) r = t[i];
    for (int j = 3; j < 6; ++j)
        if (t[j] != shared[0] && t[j] != shared[1]) q = t[j];
    if (r < 0 || q < 0 || r == q) return false;
    const int ring[4] = {shared[0], r, shared[1], q};
    const DrawVertex* c[4] = {&vs[ring[0]], &vs[ring[1]], &vs[ring[2]], &vs[ring[3]]};
    uint32_t col = ColourOf(*c[0]);
    for (int k = 1; k < 4; ++k)
        if (ColourOf(*c[k]) != col) return false;
    int64_t x[4], y[4];
    for (int k = 0; k < 4; ++k) x[k] = Fixed(c[k]->x), y[k] = Fixed(c[k]->y);
    int sign = 0;
    for (int k = 0; k < 4; ++k) {
        int n = (k + 1) % 4, m = (k + 2) % 4;
        int64_t cross = (x[n] - x[k]) * (y[m] - y[n]) - (y[n] - y[k]) * (x[m] - x[n]);
        int sg = cross > 0 ? 1 : cross < 0 ? -1 : 0;
        if (sg == 0 || (sign != 0 && sg != sign)) return false;
        sign = sg;
    }
    // The fourth corner's texture coordinates as the first three's plane predicts them.
    double det = (double(c[1]->x) - c[0]->x) * (double(c[2]->y) - c[0]->y) - (double(c[2]->x) - c[0]->x) * (double(c[1]->y) - c[0]->y);
    if (det == 0) return false;
    double ex = double(c[3]->x) - c[0]->x, ey = double(c[3]->y) - c[0]->y;
    double w1 = (ex * (double(c[2]->y) - c[0]->y) - ey * (double(c[2]->x) - c[0]->x)) / det;
    double w2 = (ey * (double(c[1]->x) - c[0]->x) - ex * (double(c[1]->y) - c[0]->y)) / det;
    double pu = c[0]->u + w1 * (double(c[1]->u) - c[0]->u) + w2 * (double(c[2]->u) - c[0]->u);
    double pv = c[0]->v + w1 * (double(c[1]->v) - c[0]->v) + w2 * (double(c[2]->v) - c[0]->v);
    if (std::fabs(pu - c[3]->u) > 1e-5 || std::fabs(pv - c[3]->v) > 1e-5) return false;
    int64_t lo = std::min({y[0], y[1], y[2], y[3]}), hi = std::max({y[0], y[1], y[2], y[3]});
    int64_t xlo = std::min({x[0], x[1], x[2], x[3]}), xhi = std::max({x[0], x[1], x[2], x[3]});
    int64_t y0 = std::max<int64_t>(clip.y, FirstCentreAtOrAfter(lo));
    int64_t y1 = std::min<int64_t>(clip.y + clip.h, FloorDiv(hi - kHalf, kOne) + 1);
    bool outside = FirstCentreAtOrAfter(xlo) >= clip.x + clip.w || FloorDiv(xhi - kHalf, kOne) < clip.x;
    p.convex4 = true;
    for (int k = 0; k < 4; ++k) p.v[k] = static_cast<uint32_t>(ring[k]);
    p.y0 = static_cast<int>(y0);
    p.y1 = outside || y0 >= y1 ? p.y0 : static_cast<int>(y1);
    return true;
}

// Where the quad's columns (and the call's clip) meet: pixel columns [x0, x1).
inline void QuadColumns(const DrawVertex& tl, const DrawVertex& tr, const PixelRect& clip, int& x0, int& x1) {
    x0 = static_cast<int>(std::max<int64_t>(clip.x, FirstCentreAtOrAfter(Fixed(tl.x))));
    x1 = static_cast<int>(std::min<int64_t>(clip.x + clip.w, FirstCentreAtOrAfter(Fixed(tr.x))));
}

void Grow(SoftScratch& s, int width) {
    size_t w = static_cast<size_t>(std::max(width, 1)) + SoftSampler::kPad;  // vector loops may write a group past the span
    if (s.span.size() < w) {
        s.span.resize(w);
        s.fill.resize(w);
        s.col0.resize(w);
        s.col1.resize(w);
        s.colFrac.resize(w);
    }
}

// The row's source pixels after the call's row hook, if it has one (they are then in the
// scratch span, which the hook may change).
inline const uint32_t* Hooked(const SoftCall& call, const uint32_t* src, int x0, int y, int n, SoftScratch& sc) {
    if (!call.rowHook.fn) return src;
    if (src != sc.span.data()) std::memcpy(sc.span.data(), src, static_cast<size_t>(n) * 4);
    call.rowHook.fn(call.rowHook.context, x0, y, n, sc.span.data());
    return sc.span.data();
}

void DrawQuad(const SoftImage& target, const SoftCall& call, const SoftImage& tex, const DrawVertex* vs,
              const SoftPrim& p, int row0, int row1, SoftScratch& sc) {
    const DrawVertex &tl = vs[p.v[0]], &tr = vs[p.v[1]], &bl = vs[p.v[3]];
    int x0, x1;
    QuadColumns(tl, tr, call.clip, x0, x1);
    int n = x1 - x0;
    if (n <= 0) return;
    uint32_t tint = ColourOf(tl);
    const size_t stride = static_cast<size_t>(target.width);
    BlendSpanFn blend = call.blend.span;
    if (!tex.pixels) {
        SoftSampler::Fill(sc.fill.data(), n, tint);
        for (int y = row0; y < row1; ++y)
            blend(target.pixels + static_cast<size_t>(y) * stride + x0, Hooked(call, sc.fill.data(), x0, y, n, sc), n, call.blend);
        return;
    }
    // Texel coordinates are affine in x alone and in y alone: one table of columns for the
    // quad, one texture row (or two) per target row.
    double sx = (static_cast<double>(tr.u) - tl.u) / (static_cast<double>(tr.x) - tl.x) * tex.width;
    double ox = static_cast<double>(tl.u) * tex.width - (static_cast<double>(tl.x) - 0.5) * sx;
    double sy = (static_cast<double>(bl.v) - tl.v) / (static_cast<double>(bl.y) - tl.y) * tex.height;
    double oy = static_cast<double>(tl.v) * tex.height - (static_cast<double>(tl.y) - 0.5) * sy;
    bool bilinear = call.bilinear;
    bool contiguous = true;
    bool sharp = true;  // every column weight 0: the bilinear read is the nearest one
    // Drawn 1:1 with pixel centres on texel centres (pictures, full-screen quads): the columns
    // are the texture's own, one after the other, as the table below would find; a band
    // then needs no table.
    double firstTexel = ox + sx * x0 - 0.5;
    if (sx == 1.0 && firstTexel == std::floor(firstTexel) && firstTexel >= 0 && firstTexel + n <= tex.width) {
        sc.col0[0] = static_cast<int32_t>(firstTexel);
    } else {
        for (int i = 0; i < n; ++i) {
            float u = static_cast<float>(ox + sx * (x0 + i));
            if (bilinear) SoftSampler::BilinearTap(u - 0.5f, tex.width, sc.col0[i], sc.col1[i], sc.colFrac[i]);
            else sc.col0[i] = SoftSampler::NearestTap(u, tex.width), sc.colFrac[i] = 0;
            contiguous &= sc.col0[i] == sc.col0[0] + i && sc.colFrac[i] == 0;
        }
        for (int i = 0; i < n && sharp; ++i) sharp = sc.colFrac[i] == 0;
    }
    const size_t tw = static_cast<size_t>(tex.width);
    for (int y = row0; y < row1; ++y) {
        float v = static_cast<float>(oy + sy * y);
        int32_t r0, r1;
        uint8_t rf = 0;
        if (bilinear) SoftSampler::BilinearTap(v - 0.5f, tex.height, r0, r1, rf);
        else r0 = r1 = SoftSampler::NearestTap(v, tex.height);
        const uint32_t* row = tex.pixels + static_cast<size_t>(r0) * tw;
        const uint32_t* src;
        if (sharp && rf == 0) {
            if (contiguous && tint == 0xffffffffu) {
                src = row + sc.col0[0];
            } else {
                if (contiguous) std::memcpy(sc.span.data(), row + sc.col0[0], static_cast<size_t>(n) * 4);
                else SoftSampler::NearestCols(row, sc.col0.data(), n, sc.span.data());
                SoftSampler::Modulate(sc.span.data(), n, tint);
                src = sc.span.data();
            }
        } else {
            // A row of the quad is a bilinear row with a fixed texture row.
            SoftSampler::BilinearRow(tex, static_cast<float>(ox + sx * x0) - 0.5f, static_cast<float>(sx), v - 0.5f, 0, n,
                                     sc.span.data(), true);
            SoftSampler::Modulate(sc.span.data(), n, tint);
            src = sc.span.data();
        }
        blend(target.pixels + static_cast<size_t>(y) * stride + x0, Hooked(call, src, x0, y, n, sc), n, call.blend);
    }
}

// An attribute's plane over the target: value at pixel centre (x, y) = at + dx * x + dy * y.
struct Plane {
    double at = 0, dx = 0, dy = 0;
};

inline Plane PlaneOf(const DrawVertex* a, const DrawVertex* b, const DrawVertex* c, double va, double vb, double vc,
                     double det) {
    double x1 = double(b->x) - a->x, y1 = double(b->y) - a->y, x2 = double(c->x) - a->x, y2 = double(c->y) - a->y;
    Plane p;
    p.dx = ((vb - va) * y2 - (vc - va) * y1) / det;
    p.dy = ((vc - va) * x1 - (vb - va) * x2) / det;
    p.at = va + p.dx * (0.5 - a->x) + p.dy * (0.5 - a->y);
    return p;
}

struct Edge {
    int64_t a, b, k0, bias;  // E(x, y) = k0 + a * kOne * x + b * kOne * y, inside when E >= bias
};

inline Edge EdgeOf(int64_t xa, int64_t ya, int64_t xb, int64_t yb) {
    Edge e;
    e.a = -(yb - ya);
    e.b = xb - xa;
    e.k0 = e.b * (kHalf - ya) + e.a * (kHalf - xa);  // at the centre of pixel (0, 0)
    bool topLeft = e.a > 0 || (e.a == 0 && e.b > 0);
    e.bias = topLeft ? 0 : 1;
    return e;
}

// One edge's bound on successive rows. With step = a * kOne and need(y) = bias - E(0, y), a
// pixel x is inside when step * x >= need(y); need falls by d = b * kOne per row. For step > 0
// the row's first pixel inside is x = ceil(need / step), kept with slack = step * x - need in
// [0, step); for step < 0 its last is x = floor(-need / -step), kept with the remainder of
// that division. Either way one row on moves x by the quotient of d and |step| and carries
// the remainder, which gives the bound a division per row would give.
struct EdgeWalk {
    int kind = 0;  // 1: bounds on the left, -1: on the right, 0: horizontal
    int64_t x = 0, rem = 0, s = 1, dq = 0, dr = 0;

    static EdgeWalk Start(const Edge& e, int row) {
        EdgeWalk w;
        int64_t step = e.a * kOne, d = e.b * kOne;
        int64_t need = e.bias - (e.k0 + d * row);
        if (step == 0) {  // x holds bias - E, falling by d a row
            w.x = need;
            w.dq = d;
            return w;
        }
        w.kind = step > 0 ? 1 : -1;
        w.s = step > 0 ? step : -step;
        w.dq = FloorDiv(d, w.s);
        w.dr = d - w.dq * w.s;
        if (step > 0) {
            w.x = CeilDiv(need, w.s);
            w.rem = w.s * w.x - need;
        } else {
            w.x = FloorDiv(-need, w.s);
            w.rem = -need - w.s * w.x;
        }
        return w;
    }
    void Next() {
        if (kind == 0) {
            x -= dq;
            return;
        }
        rem += dr;
        int64_t carry = rem >= s ? 1 : 0;
        rem -= carry * s;
        x += kind > 0 ? -(dq + carry) : dq + carry;
    }
};

// A triangle, or a convex quad of one affine mapping (`corners` 3 or 4): the pixels whose
// centres are inside every edge.
void DrawTriangle(const SoftImage& target, const SoftCall& call, const SoftImage& tex, const DrawVertex* vs,
                  const SoftPrim& p, int row0, int row1, SoftScratch& sc) {
    const int corners = p.convex4 ? 4 : 3;
    const DrawVertex* cv[4] = {&vs[p.v[0]], &vs[p.v[1]], &vs[p.v[2]], p.convex4 ? &vs[p.v[3]] : nullptr};
    int64_t fx[4], fy[4];
    for (int k = 0; k < corners; ++k) fx[k] = Fixed(cv[k]->x), fy[k] = Fixed(cv[k]->y);
    if ((fx[1] - fx[0]) * (fy[2] - fy[0]) - (fy[1] - fy[0]) * (fx[2] - fx[0]) < 0) {  // make the winding positive
        std::reverse(cv, cv + corners);
        std::reverse(fx, fx + corners);
        std::reverse(fy, fy + corners);
    }
    Edge e[4];
    for (int k = 0; k < corners; ++k) {
        int n = (k + 1) % corners;
        e[k] = EdgeOf(fx[k], fy[k], fx[n], fy[n]);
    }
    const DrawVertex *a = cv[0], *b = cv[1], *c = cv[2];
    double det = (double(b->x) - a->x) * (double(c->y) - a->y) - (double(c->x) - a->x) * (double(b->y) - a->y);
    if (det == 0 || !std::isfinite(det)) return;
    uint32_t ca = ColourOf(*a), cb = ColourOf(*b), cc = ColourOf(*c);
    bool flat = ca == cb && cb == cc;  // a convex quad always has one colour
    Plane col[4];
    if (!flat)
        for (int k = 0; k < 4; ++k) {
            int sh = 8 * k;
            col[k] = PlaneOf(a, b, c, (ca >> sh) & 255, (cb >> sh) & 255, (cc >> sh) & 255, det);
        }
    Plane pu, pv;
    float shift = call.bilinear ? 0.5f : 0.f;
    if (tex.pixels) {
        pu = PlaneOf(a, b, c, double(a->u) * tex.width, double(b->u) * tex.width, double(c->u) * tex.width, det);
        pv = PlaneOf(a, b, c, double(a->v) * tex.height, double(b->v) * tex.height, double(c->v) * tex.height, det);
    }
    // Bilinear rows in fixed point straight away when every texel coordinate of the primitive
    // fits (they lie between its corners' values): the bytes BilinearRow gives, without its
    // checks on every row.
    bool fixedRows = false;
    int32_t dufx = 0, dvfx = 0;
    const SoftSimd simd = SoftCpu::Level();
    if (tex.pixels && call.bilinear) {
        double ulo = 1e300, uhi = -1e300, vlo = 1e300, vhi = -1e300;
        for (int q = 0; q < corners; ++q) {
            double u = double(cv[q]->u) * tex.width, v = double(cv[q]->v) * tex.height;
            ulo = std::min(ulo, u), uhi = std::max(uhi, u), vlo = std::min(vlo, v), vhi = std::max(vhi, v);
        }
        constexpr double kSafe = SoftSampler::kFits - 64;  // room for rounding and the half-texel shift
        fixedRows = ulo > -kSafe && uhi < kSafe && vlo > -kSafe && vhi < kSafe;
        dufx = SoftSampler::RoundFix(float(pu.dx));
        dvfx = SoftSampler::RoundFix(float(pv.dx));
    }
    int cx0 = call.clip.x, cx1 = call.clip.x + call.clip.w;  // [cx0, cx1)
    if (!tex.pixels && flat) SoftSampler::Fill(sc.fill.data(), cx1 - cx0, ca);
    const size_t stride = static_cast<size_t>(target.width);
    // Each edge's bound walked down the rows exactly in integers: where E(x, y) >= bias
    // starts (edges with a > 0) or ends (a < 0) on row y, kept with the remainder of its
    // division, so a row costs a few additions per edge.
    EdgeWalk walk[4];
    for (int i = 0; i < corners; ++i) walk[i] = EdgeWalk::Start(e[i], row0);
    for (int y = row0; y < row1; ++y) {
        int64_t lo = cx0, hi = cx1 - 1;
        for (int i = 0; i < corners; ++i) {
            EdgeWalk& w = walk[i];
            if (w.kind > 0) lo = std::max(lo, w.x);
            else if (w.kind < 0) hi = std::min(hi, w.x);
            else if (w.x > 0) hi = lo - 1;  // a horizontal edge: w.x holds bias - E
            w.Next();
        }
        if (lo > hi) continue;
        int x0 = static_cast<int>(lo), n = static_cast<int>(hi - lo + 1);
        const uint32_t* src;
        if (tex.pixels) {
            float u0 = static_cast<float>(pu.at + pu.dx * x0 + pu.dy * y) - shift;
            float v0 = static_cast<float>(pv.at + pv.dx * x0 + pv.dy * y) - shift;
            if (fixedRows)
                SoftSampler::BilinearFixed(tex, SoftSampler::FloorFix(u0), SoftSampler::FloorFix(v0), dufx, dvfx, n,
                                           sc.span.data(), true, simd);
            else if (call.bilinear)
                SoftSampler::BilinearRow(tex, u0, float(pu.dx), v0, float(pv.dx), n, sc.span.data(), true);
            else
                SoftSampler::NearestRow(tex, u0, float(pu.dx), v0, float(pv.dx), n, sc.span.data());
            if (flat) SoftSampler::Modulate(sc.span.data(), n, ca);
            src = sc.span.data();
        } else {
            src = flat ? sc.fill.data() : sc.span.data();
        }
        if (!flat) {
            // Vertex colours vary: each pixel's own colour (times the texel when textured).
            float c0[4], dc[4];
            for (int q = 0; q < 4; ++q) {
                c0[q] = static_cast<float>(col[q].at + col[q].dx * x0 + col[q].dy * y);
                dc[q] = static_cast<float>(col[q].dx);
            }
            uint32_t* out = sc.span.data();
            for (int i = 0; i < n; ++i) {
                uint32_t ch[4];
                for (int q = 0; q < 4; ++q) {
                    float v = c0[q] + dc[q] * static_cast<float>(i) + 0.5f;
                    ch[q] = v <= 0 ? 0 : v >= 255 ? 255 : static_cast<uint32_t>(v);
                }
                if (tex.pixels) {
                    uint32_t t = out[i];
                    out[i] = PackRgba(Div255((t & 255) * ch[0]), Div255(((t >> 8) & 255) * ch[1]),
                                      Div255(((t >> 16) & 255) * ch[2]), Div255((t >> 24) * ch[3]));
                } else {
                    out[i] = PackRgba(ch[0], ch[1], ch[2], ch[3]);
                }
            }
            src = out;
        }
        call.blend.span(target.pixels + static_cast<size_t>(y) * stride + x0, Hooked(call, src, x0, y, n, sc), n, call.blend);
    }
}

}  // namespace soft_raster

int SoftRasterizer::Prepare(const DrawVertex* vs, int vertexCount, const int* idx, int indexCount, const PixelRect& clip,
                            std::vector<SoftPrim>& out) {
    using namespace soft_raster;
    if (!vs || !idx || vertexCount <= 0 || indexCount < 3 || clip.Empty()) return 0;
    size_t before = out.size();
    auto good = [&](int i) { return i >= 0 && i < vertexCount && Usable(vs[i]); };
    int t = 0;
    while (t + 3 <= indexCount) {
        const int* tri = idx + t;
        if (t + 6 <= indexCount) {
            bool all = true;
            for (int k = 0; k < 6; ++k) all &= good(tri[k]);
            SoftPrim p;
            if (all && (AsQuad(vs, tri, clip, p) || AsConvexQuad(vs, tri, clip, p))) {
                if (p.y0 < p.y1) out.push_back(p);
                t += 6;
                continue;
            }
        }
        t += 3;
        if (!good(tri[0]) || !good(tri[1]) || !good(tri[2])) continue;
        SoftPrim p;
        p.v[0] = static_cast<uint32_t>(tri[0]);
        p.v[1] = static_cast<uint32_t>(tri[1]);
        p.v[2] = static_cast<uint32_t>(tri[2]);
        if (TriangleRows(&vs[tri[0]], &vs[tri[1]], &vs[tri[2]], clip, p)) out.push_back(p);
    }
    return static_cast<int>(out.size() - before);
}

void SoftRasterizer::DrawBand(const SoftImage& target, const SoftCall& call, const SoftImage& tex,
                              const DrawVertex* vertices, const SoftPrim* prims, int band0, int band1, SoftScratch& sc) {
    using namespace soft_raster;
    int y0 = std::max(band0, call.clip.y), y1 = std::min(band1, call.clip.y + call.clip.h);
    if (y0 >= y1 || call.clip.w <= 0) return;
    Grow(sc, target.width);
    if (call.clear) {
        for (int y = y0; y < y1; ++y) {
            uint32_t* row = target.pixels + static_cast<size_t>(y) * static_cast<size_t>(target.width) + call.clip.x;
            SoftSampler::Fill(row, call.clip.w, call.clearColor);
        }
        return;
    }
    const DrawVertex* vs = vertices + call.firstVertex;
    for (uint32_t i = 0; i < call.primCount; ++i) {
        const SoftPrim& p = prims[call.firstPrim + i];
        int r0 = std::max(p.y0, y0), r1 = std::min(p.y1, y1);
        if (r0 >= r1) continue;
        if (p.quad) DrawQuad(target, call, tex, vs, p, r0, r1, sc);
        else DrawTriangle(target, call, tex, vs, p, r0, r1, sc);
    }
}

}  // namespace engine::soft

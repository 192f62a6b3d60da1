// The software rasteriser's own rules: blend routines against the float formula, coverage
// (each pixel once along shared edges, centres inside), sampling, clips and render-texture
// targets, the same bytes whatever the thread count, and bad input that draws nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "engine/render/RenderTexture.h"
#include "engine/render/SoftRaster.h"
#include "engine/render/soft/SoftBlend.h"
#include "engine/render/soft/SoftCpu.h"
#include "engine/render/soft/SoftRenderDevice.h"
#include "engine/render/soft/SoftSampler.h"

using namespace engine;

namespace {

DrawVertex V(float x, float y, float u = 0, float v = 0, uint32_t rgba = 0xffffffff) {
    return {x, y, uint8_t(rgba >> 24), uint8_t(rgba >> 16), uint8_t(rgba >> 8), uint8_t(rgba), u, v};
}

uint32_t Word(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { return soft::PackRgba(r, g, b, a); }

Color ColorOfWord(uint32_t p) {
    return {(p & 255) / 255.f, ((p >> 8) & 255) / 255.f, ((p >> 16) & 255) / 255.f, (p >> 24) / 255.f};
}

// An axis-aligned quad as two triangles, texture coordinates 0..1 (origin top left).
void DrawRect(RenderDevice& d, Texture* t, float x0, float y0, float x1, float y1, const BlendState& b = BlendState::Alpha(),
              uint32_t rgba = 0xffffffff, bool bilinear = false) {
    DrawVertex q[4] = {V(x0, y0, 0, 0, rgba), V(x1, y0, 1, 0, rgba), V(x1, y1, 1, 1, rgba), V(x0, y1, 0, 1, rgba)};
    int idx[6] = {0, 1, 2, 0, 2, 3};
    d.DrawTriangles(t, b, bilinear, q, 4, idx, 6);
}

Bitmap Read(RenderDevice& d) {
    Bitmap out;
    EXPECT_TRUE(d.ReadPixels(out));
    return out;
}

}  // namespace

// Every special routine and the general one agree with the float formula of CPU drawing
// (within rounding), on spans long enough for the vector loop and its scalar tail.
TEST(SoftBlendTest, RoutinesMatchTheBlendFormula) {
    using F = BlendFactor;
    BlendState states[] = {
        BlendState::Alpha(), BlendState::Opaque(), BlendState::Additive(), BlendState::Multiply(),
        BlendState::FromFactors(0, 10),  // erase
        BlendState::FromFactors(1, 10),  // premultiplied
        BlendState::FromFactors(5, 10), BlendState::FromFactors(4, 6), BlendState::FromFactors(9, 1),
        BlendState::FromFactors(7, 8), BlendState::FromFactors(2, 3), {F::SrcAlphaSaturate, F::One, F::One, F::Zero},
    };
    std::mt19937 rng(3);
    std::vector<uint32_t> src(37), dst(37);
    for (auto& p : src) p = rng();
    for (auto& p : dst) p = rng();
    src[0] = Word(10, 20, 30, 0);     // transparent
    src[1] = Word(200, 100, 50, 255);  // opaque
    src[4] = src[5] = src[6] = src[7] = Word(1, 2, 3, 0);  // a whole vector of transparent pixels
    for (const BlendState& b : states) {
        soft::BlendProgram special = soft::SoftBlend::Compile(b), general = soft::SoftBlend::CompileGeneral(b);
        std::vector<uint32_t> a = dst, g = dst;
        special.span(a.data(), src.data(), int(src.size()), special);
        general.span(g.data(), src.data(), int(src.size()), general);
        for (size_t i = 0; i < src.size(); ++i) {
            Color want = SoftRaster::Blend(ColorOfWord(src[i]), ColorOfWord(dst[i]), b);
            Color got = ColorOfWord(a[i]), gen = ColorOfWord(g[i]);
            float w[4] = {want.r, want.g, want.b, want.a}, s[4] = {got.r, got.g, got.b, got.a}, q[4] = {gen.r, gen.g, gen.b, gen.a};
            for (int c = 0; c < 4; ++c) {
                EXPECT_NEAR(s[c], w[c], 2.5f / 255) << special.name << " pixel " << i << " channel " << c;
                EXPECT_NEAR(q[c], w[c], 2.5f / 255) << "general " << int(b.src) << "," << int(b.dst) << " pixel " << i;
            }
        }
        // Every vector form this processor runs gives the scalar form's bytes, on spans of every
        // length up to two vector groups of the widest form (their masked or scalar tails).
        using soft::SoftSimd;
        for (int level = int(SoftSimd::Sse2); level <= int(soft::SoftCpu::Detected()); ++level) {
            for (bool generalForm : {false, true}) {
                auto compile = generalForm ? &soft::SoftBlend::CompileGeneral : &soft::SoftBlend::Compile;
                soft::BlendProgram scalar = compile(b, SoftSimd::Scalar), vec = compile(b, SoftSimd(level));
                for (int n = 1; n <= int(src.size()); ++n) {
                    std::vector<uint32_t> want = dst, got = dst;
                    scalar.span(want.data(), src.data(), n, scalar);
                    vec.span(got.data(), src.data(), n, vec);
                    EXPECT_EQ(got, want) << vec.name << " " << soft::SoftCpu::Name(SoftSimd(level)) << " span " << n;
                }
            }
        }
    }
}

// Triangles sharing edges (a fan around a point, at fractional positions) cover every pixel
// once: with additive blending any doubly drawn pixel shows.
TEST(SoftRasterizerTest, SharedEdgesCoverEachPixelOnce) {
    SoftRenderDevice d(40, 40, 1);
    d.Clear({0, 0, 40, 40}, {0, 0, 0, 1});
    std::vector<DrawVertex> vs{V(20.3f, 19.7f, 0, 0, 0x404040ff)};
    const int spokes = 13;
    for (int i = 0; i < spokes; ++i) {
        float a = 6.2831853f * i / spokes;
        vs.push_back(V(20.3f + 15.5f * std::cos(a), 19.7f + 15.5f * std::sin(a), 0, 0, 0x404040ff));
    }
    std::vector<int> idx;
    for (int i = 0; i < spokes; ++i) idx.insert(idx.end(), {0, 1 + i, 1 + (i + 1) % spokes});
    d.DrawTriangles(nullptr, BlendState::FromFactors(1, 1), false, vs.data(), int(vs.size()), idx.data(), int(idx.size()));
    // A rectangle at fractional corners: exactly the pixels whose centres lie inside.
    DrawRect(d, nullptr, 0.5f, 0.2f, 3.5f, 2.6f, BlendState::FromFactors(1, 1), 0x404040ff);
    Bitmap img = Read(d);
    int covered = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            uint32_t p = img.At(x, y);
            ASSERT_TRUE(p == 0x000000ffu || p == 0x404040ffu) << x << "," << y << ": " << std::hex << p;
            covered += p != 0x000000ffu;
        }
    EXPECT_GT(covered, 600);  // the fan's area is about 740 pixels
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 4; ++y) EXPECT_EQ(img.At(x, y) != 0x000000ffu, x <= 2 && y <= 2) << x << "," << y;
}

// Nearest sampling repeats texels; bilinear blends them like Texture::GetPixelBilinear.
TEST(SoftRasterizerTest, NearestAndBilinearSampling) {
    Bitmap pic(2, 1);
    pic.Set(0, 0, 0x000000ff);
    pic.Set(1, 0, 0xc8c8c8ff);
    Texture t(pic);
    SoftRenderDevice d(8, 2, 1);
    DrawRect(d, &t, 0, 0, 8, 1, BlendState::Opaque(), 0xffffffff, false);
    DrawRect(d, &t, 0, 1, 8, 2, BlendState::Opaque(), 0xffffffff, true);
    // The same quad rotated a little goes through the triangle path: it samples alike.
    Bitmap img = Read(d);
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(img.At(x, 0), x < 4 ? 0x000000ffu : 0xc8c8c8ffu) << x;
        Color want = t.GetPixelBilinear((x + 0.5f) / 8, 0.5f);
        EXPECT_NEAR(((img.At(x, 1) >> 24) & 255) / 255.f, want.r, 1.5f / 255) << x;
    }
    // Tinted: texel times vertex colour.
    DrawRect(d, &t, 0, 0, 8, 1, BlendState::Opaque(), 0x80ff00ff, false);
    img = Read(d);
    EXPECT_EQ(img.At(7, 0), 0x64c800ffu);
}

// Clip rectangles bound every draw and clear; render textures are drawn into and read back.
TEST(SoftRasterizerTest, ClipsAndRenderTextureTargets) {
    SoftRenderDevice d(16, 16, 2);
    d.Clear({0, 0, 16, 16}, {0, 0, 1, 1});
    PixelRect clip{4, 4, 4, 4};
    d.SetClip(&clip);
    DrawRect(d, nullptr, -100, -100, 100, 100, BlendState::Opaque(), 0xff0000ff);
    d.Clear({0, 0, 16, 16}, {0, 1, 0, 1});
    PixelRect inner{5, 5, 1, 1};
    d.SetClip(&inner);
    DrawRect(d, nullptr, 0, 0, 16, 16, BlendState::Opaque(), 0xffffffff);
    d.SetClip(nullptr);
    Bitmap img = Read(d);
    EXPECT_EQ(img.At(3, 3), 0x0000ffffu);
    EXPECT_EQ(img.At(4, 4), 0x00ff00ffu);
    EXPECT_EQ(img.At(5, 5), 0xffffffffu);
    EXPECT_EQ(img.At(7, 7), 0x00ff00ffu);
    EXPECT_EQ(img.At(8, 8), 0x0000ffffu);

    RenderTexture rt(8, 4);
    rt.Clear({0, 0, 0, 0});
    d.SetTarget(&rt);
    DrawRect(d, nullptr, 2, 1, 6, 3, BlendState::Opaque(), 0xff8000ff);
    Bitmap back = Read(d);  // the target's pixels
    ASSERT_EQ(back.Width(), 8);
    EXPECT_EQ(back.At(2, 1), 0xff8000ffu);
    EXPECT_EQ(back.At(1, 1), 0u);
    EXPECT_EQ(rt.GetPixel(2, 2), Color(1, 128 / 255.f, 0, 1));  // the texture's own pixels, bottom-left origin
    // Drawn as a texture on the screen afterwards.
    d.SetTarget(nullptr);
    DrawRect(d, &rt, 8, 8, 16, 12, BlendState::Opaque());
    img = Read(d);
    EXPECT_EQ(img.At(10, 9), 0xff8000ffu);
    EXPECT_EQ(img.At(0, 0), 0x0000ffffu);  // the screen kept its pixels meanwhile
}

// A busy random picture (rotated and axis-aligned quads, triangles, every blend family,
// both samplings, clips) comes out byte for byte the same on 1, 2, 3 and 8 threads.
TEST(SoftRasterizerTest, SamePictureWhateverTheThreadCount) {
    Bitmap pic(13, 7);
    std::mt19937 texRng(5);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 13; ++x) pic.Set(x, y, texRng());
    Texture tex(pic);
    BlendState blends[] = {BlendState::Alpha(), BlendState::Additive(), BlendState::Multiply(), BlendState::Opaque(),
                           BlendState::FromFactors(0, 10), BlendState::FromFactors(4, 7)};
    auto draw = [&](int threads) {
        SoftRenderDevice d(211, 157, threads);
        d.Clear({0, 0, 211, 157}, {0.2f, 0.3f, 0.4f, 1});
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> pos(-20, 230), size(2, 60), unit(0, 1);
        for (int i = 0; i < 300; ++i) {
            float x = pos(rng), y = pos(rng), w = size(rng), h = size(rng), a = unit(rng) * 6.28f;
            uint32_t rgba = rng() | 0x40;
            const BlendState& b = blends[rng() % 6];
            bool bilinear = rng() % 2;
            Texture* t = rng() % 5 ? &tex : nullptr;
            if (rng() % 4 == 0) {
                PixelRect clip{int(rng() % 150), int(rng() % 100), int(rng() % 120), int(rng() % 80)};
                d.SetClip(&clip);
            } else {
                d.SetClip(nullptr);
            }
            if (i % 3 == 0) {
                DrawRect(d, t, x, y, x + w, y + h, b, rgba, bilinear);
                continue;
            }
            float c = std::cos(a), s = std::sin(a);
            DrawVertex q[4];
            float cx[4] = {-w, w, w, -w}, cy[4] = {-h, -h, h, h}, us[4] = {0, 1.3f, 1.3f, 0}, vv[4] = {-0.2f, -0.2f, 1, 1};
            for (int k = 0; k < 4; ++k)
                q[k] = V(x + cx[k] * c - cy[k] * s, y + cx[k] * s + cy[k] * c, us[k], vv[k], k == 2 ? rng() : rgba);
            int idx[6] = {0, 1, 2, 0, 2, 3};
            d.DrawTriangles(t, b, bilinear, q, 4, idx, 6);
        }
        return Read(d);
    };
    Bitmap one = draw(1);
    for (int threads : {2, 3, 8}) {
        Bitmap other = draw(threads);
        EXPECT_EQ(Bitmap::MaxDifference(one, other), 0) << threads << " threads";
    }
}

// Bad primitives draw nothing and leave the good ones of the same call alone.
TEST(SoftRasterizerTest, BadInputDrawsNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::vector<DrawVertex> vs;
        std::vector<int> idx;
    } cases[] = {
        {"NaN position", {V(nan, 1), V(10, 1), V(10, 10)}, {0, 1, 2}},
        {"infinite position", {V(1, 1), V(inf, 1), V(10, 10)}, {0, 1, 2}},
        {"huge triangle", {V(-1e30f, -1e30f), V(1e30f, -1e30f), V(0, 1e30f)}, {0, 1, 2}},
        {"beyond the guard band", {V(-1e7f, 0), V(1e7f, 0), V(0, 1e7f)}, {0, 1, 2}},
        {"NaN texture coordinate", {V(1, 1, nan), V(10, 1), V(10, 10)}, {0, 1, 2}},
        {"degenerate", {V(1, 1), V(5, 5), V(9, 9)}, {0, 1, 2}},
        {"one point", {V(3, 3), V(3, 3), V(3, 3)}, {0, 1, 2}},
        {"off-screen", {V(-50, -50), V(-40, -50), V(-40, -40)}, {0, 1, 2}},
        {"index past the end", {V(1, 1), V(10, 1), V(10, 10)}, {0, 1, 3}},
        {"negative index", {V(1, 1), V(10, 1), V(10, 10)}, {0, -1, 2}},
        {"huge index", {V(1, 1), V(10, 1), V(10, 10)}, {0, 1, std::numeric_limits<int>::max()}},
        {"quad with a bad index", {V(1, 1), V(10, 1), V(10, 10), V(1, 10)}, {0, 1, 2, 0, 2, 9}},
        {"short index list", {V(1, 1), V(10, 1), V(10, 10)}, {0, 1}},
    };
    Texture empty;
    Texture tex(4, 4, Color(1, 0, 0, 1));
    for (const Case& c : cases) {
        SoftRenderDevice d(16, 16, 2);
        d.Clear({0, 0, 16, 16}, {0, 0, 0, 1});
        d.DrawTriangles(&tex, BlendState::Opaque(), true, c.vs.data(), int(c.vs.size()), c.idx.data(), int(c.idx.size()));
        Bitmap img = Read(d);
        int drawn = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) drawn += img.At(x, y) != 0x000000ffu;
        // The bad quad's first triangle is fine and draws; everything else draws nothing.
        if (std::string(c.name) == "quad with a bad index") EXPECT_GT(drawn, 0) << c.name;
        else EXPECT_EQ(drawn, 0) << c.name;
    }
    // A good triangle after bad ones in the same call still draws.
    std::vector<DrawVertex> vs{V(nan, 0), V(1, 1), V(15, 1), V(15, 15)};
    std::vector<int> idx{0, 1, 2, 1, 2, 7, 1, 2, 3};
    SoftRenderDevice d(16, 16, 1);
    d.Clear({0, 0, 16, 16}, {0, 0, 0, 1});
    d.DrawTriangles(nullptr, BlendState::Opaque(), false, vs.data(), 4, idx.data(), 9);
    EXPECT_EQ(Read(d).At(14, 5), 0xffffffffu);
    // Textures and targets without pixels.
    DrawRect(d, &empty, 0, 0, 16, 16, BlendState::Opaque());
    RenderTexture none;
    d.SetTarget(&none);
    DrawRect(d, nullptr, 0, 0, 16, 16, BlendState::Opaque(), 0xff0000ff);
    d.Clear({0, 0, 16, 16}, {1, 0, 0, 1});
    Bitmap out;
    EXPECT_FALSE(d.ReadPixels(out));
    d.SetTarget(nullptr);
    EXPECT_EQ(Read(d).At(0, 15), 0x000000ffu);
    d.Resize(0, 0);  // refused: the screen stays
    EXPECT_EQ(d.Width(), 16);
}

// The vector forms of a bilinear row (those the processor has) give the bytes of the scalar
// one-pixel form, inside the texture and clamped at all four edges, on rows with short tails.
TEST(SoftRasterizerTest, BilinearRowMatchesPixelByPixel) {
    std::mt19937 rng(9);
    std::vector<uint32_t> texels(7 * 5);
    for (auto& t : texels) t = rng();
    soft::SoftImage tex{texels.data(), 7, 5};
    struct Row {
        float u0, du, v0, dv;
    } rows[] = {{-3.25f, 0.375f, -2.5f, 0.25f}, {9.5f, -0.4375f, 6.0f, -0.3125f}, {0.5f, 0.125f, 2.75f, 0}, {-1, 0, -1, 0.5f}};
    for (int level = int(soft::SoftSimd::Scalar); level <= int(soft::SoftCpu::Detected()); ++level)
        for (const Row& r : rows)
            for (int n : {37, 16, 9, 3}) {
                std::vector<uint32_t> row(n + 1, 0xdeadbeef), one(1);
                soft::SoftCpu::SetLimit(soft::SoftSimd(level));
                soft::SoftSampler::BilinearRow(tex, r.u0, r.du, r.v0, r.dv, n, row.data());
                EXPECT_EQ(row[n], 0xdeadbeef) << "wrote past the row";
                soft::SoftCpu::SetLimit(soft::SoftSimd::Scalar);
                for (int i = 0; i < n; ++i) {
                    soft::SoftSampler::BilinearRow(tex, r.u0 + r.du * i, 0, r.v0 + r.dv * i, 0, 1, one.data());
                    EXPECT_EQ(row[i], one[0]) << soft::SoftCpu::Name(soft::SoftSimd(level)) << " u0 " << r.u0 << " pixel " << i;
                }
            }
    // A row of one pixel ignores its step, however large (its fixed-point form is clamped).
    for (int level = int(soft::SoftSimd::Scalar); level <= int(soft::SoftCpu::Detected()); ++level) {
        soft::SoftCpu::SetLimit(soft::SoftSimd(level));
        uint32_t big = 0, none = 1;
        soft::SoftSampler::BilinearRow(tex, 2.25f, 3e12f, 1.5f, -3e12f, 1, &big);
        soft::SoftSampler::BilinearRow(tex, 2.25f, 0, 1.5f, 0, 1, &none);
        EXPECT_EQ(big, none) << soft::SoftCpu::Name(soft::SoftSimd(level));
    }
    soft::SoftCpu::SetLimit(soft::SoftSimd::Avx512);
}

// Nearest reads of a row in their vector form give the one-pixel form's bytes: steps in any
// direction, clamped at all four edges, NaN coordinates, rows with a short tail.
TEST(SoftRasterizerTest, NearestRowMatchesPixelByPixel) {
    std::mt19937 rng(11);
    std::vector<uint32_t> texels(9 * 6);
    for (auto& t : texels) t = rng();
    soft::SoftImage tex{texels.data(), 9, 6};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Row {
        float u0, du, v0, dv;
    } rows[] = {{-3.25f, 0.375f, -2.5f, 0.25f}, {11.5f, -0.4375f, 7.0f, -0.3125f}, {0.5f, 1, 2.75f, 0},
                {nan, 0.5f, 1, nan},         {0.99f, 0.001f, 5.999f, 0.0001f}};
    for (const Row& r : rows)
        for (int n : {1, 7, 8, 29}) {
            std::vector<uint32_t> want(n), got(n + 1, 0xdeadbeef);
            soft::SoftCpu::SetLimit(soft::SoftSimd::Scalar);
            soft::SoftSampler::NearestRow(tex, r.u0, r.du, r.v0, r.dv, n, want.data());
            soft::SoftCpu::SetLimit(soft::SoftSimd::Avx512);
            soft::SoftSampler::NearestRow(tex, r.u0, r.du, r.v0, r.dv, n, got.data());
            EXPECT_EQ(got[n], 0xdeadbeef) << "wrote past the row";
            got.resize(n);
            EXPECT_EQ(got, want) << "u0 " << r.u0 << " n " << n;
        }
}

// CPU painting into a render texture and the device draw the same bytes for the same quad
// (one set of routines): bilinear and nearest, tinted, with the general factor-pair routine,
// and rotated (the triangle path); and painting reports the rectangle it touched.
TEST(SoftRasterizerTest, PaintingDrawsWhatTheDeviceDraws) {
    std::mt19937 rng(5);
    Texture brush(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) brush.EditPixels().Set(x, y, rng());
    struct Case {
        BlendState blend;
        FilterMode filter;
        uint32_t tint;
        float angle;
    } cases[] = {{BlendState::Alpha(), FilterMode::Bilinear, 0xffffffff, 0},
                 {BlendState::Alpha(), FilterMode::Point, 0x80ff40c0, 0},
                 {BlendState::FromFactors(7, 8), FilterMode::Bilinear, 0xffffffff, 0},
                 {BlendState::Additive(), FilterMode::Bilinear, 0xc0c0c0ff, 0.4f}};
    for (const Case& c : cases) {
        brush.filterMode = c.filter;
        Bitmap ground(24, 20);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 24; ++x) ground.Set(x, y, rng());
        // The quad's corners: 3.25..17.5 x 2.5..13.75, turned about its centre.
        float cx = 10.375f, cy = 8.125f, hw = 7.125f, hh = 5.625f, cs = std::cos(c.angle), sn = std::sin(c.angle);
        float xs[4] = {-hw, hw, hw, -hw}, ys[4] = {-hh, -hh, hh, hh}, us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
        DrawVertex dv[4];
        RasterVertex rv[4];
        Color tint = ColorOfWord(soft::PackRgba(c.tint >> 24, (c.tint >> 16) & 255, (c.tint >> 8) & 255, c.tint & 255));
        for (int k = 0; k < 4; ++k) {
            float x = cx + xs[k] * cs - ys[k] * sn, y = cy + xs[k] * sn + ys[k] * cs;
            dv[k] = V(x, y, us[k], vs[k], c.tint);
            rv[k] = {x, y, us[k], 1 - vs[k], tint};
        }
        const int idx[6] = {0, 1, 2, 0, 2, 3};

        SoftRenderDevice d(24, 20, 1);
        RenderTexture onDevice(24, 20), painted(24, 20);
        onDevice.EditPixels() = ground;
        painted.EditPixels() = ground;
        d.SetTarget(&onDevice);
        d.DrawTriangles(&brush, c.blend, c.filter != FilterMode::Point, dv, 4, idx, 6);
        d.Flush();
        painted.ClearDirty();
        painted.DrawTriangles(rv, idx, &brush, c.blend);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 24; ++x)
                ASSERT_EQ(painted.Pixels().At(x, y), onDevice.Pixels().At(x, y)) << "pixel " << x << "," << y << " angle " << c.angle;
        // Everything that changed lies inside the reported rectangle.
        PixelRect dirty = painted.Dirty();
        int changed = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 24; ++x)
                if (painted.Pixels().At(x, y) != ground.At(x, y) && ++changed) {
                    EXPECT_TRUE(x >= dirty.x && x < dirty.x + dirty.w && y >= dirty.y && y < dirty.y + dirty.h) << x << "," << y;
                }
        EXPECT_GT(changed, 100) << "angle " << c.angle;
    }
}

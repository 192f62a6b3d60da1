// Painting costs, each against a baseline measured in the same run:
//  - stamp rows: a 64-px soft pen along 200-px segments on 256² and 2048² layers, timed per
//    blended pixel against memcpy of the same buffer for as many bytes (target: the blend is at
//    least a quarter of memcpy's speed, ratio <= 4);
//  - coverage: 4,000 and 16,000 check points under a 1,000-sample stroke, the point grid
//    against testing every point at every sample, with identical removals (ratio <= 0.1);
//  - upload after a stroke: only the changed rectangle, against the whole texture;
//  - the shown picture of a colouring painter after a stroke (the stroke painted and the
//    revealed picture composed over its rectangle), against composing the whole display.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

#include "BenchRatio.h"
#include "drawing/CoverageIndex.h"
#include "drawing/Painter.h"
#include "engine/core/Node.h"
#include "engine/render/Material.h"
#include "engine/render/sdl/SdlRenderDevice.h"

using engine::Color;
using engine::RenderTexture;
using engine::Texture;
using engine::Vector2;

namespace {

std::shared_ptr<Texture> SoftPen() {
    auto pen = std::make_shared<Texture>(64, 64, Color::Clear());
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            float dx = x + 0.5f - 32, dy = y + 0.5f - 32;
            float a = std::max(0.f, 1.f - std::sqrt(dx * dx + dy * dy) / 32.f);
            pen->SetPixel(x, y, Color(1, 1, 1, a));
        }
    return pen;
}

struct StampSetup {
    std::shared_ptr<RenderTexture> rt;
    std::shared_ptr<Texture> pen = SoftPen();
    engine::Material mat;
    PaintStamp cache;
    int64_t blendedPerIteration = 0;
    explicit StampSetup(int side) : rt(std::make_shared<RenderTexture>(side, side)) {
        mat.SetMainTexture(pen.get());
        mat.SetColor("_Color", Color(0.9f, 0.3f, 0.2f, 1));
        mat.SetInt("_BlendSrc", 5);
        mat.SetInt("_BlendDst", 10);
        blendedPerIteration = 0;
        Run(&blendedPerIteration);
    }
    // Four 200-px segments around the layer's centre, default spacing (2% of the pen).
    void Run(int64_t* blended) {
        const float c = rt->Width() / 2.f;
        const Vector2 pts[5] = {{c - 100, c - 50}, {c + 100, c - 50}, {c + 100, c + 50}, {c - 100, c + 50}, {c - 100, c - 50}};
        for (int i = 0; i < 4; ++i)
            Painter::StampRow(*rt, pen.get(), &mat, pts[i], pts[i + 1], Vector2(64, 64), 64 * 0.02f, false, &cache, blended);
    }
};

StampSetup& Stamps(int side) {
    static StampSetup small(256), large(2048);
    return side == 256 ? small : large;
}

void StampRowsRun(benchmark::State& state, int side) {
    StampSetup& s = Stamps(side);
    for (auto _ : state) {
        s.Run(nullptr);
        benchmark::DoNotOptimize(s.rt->EditPixels().Data());
    }
}

// memcpy of the layer's own buffer, as many bytes as the stamp rows blend (4 per pixel).
void MemcpySameRun(benchmark::State& state, int side) {
    StampSetup& s = Stamps(side);
    const size_t bufferBytes = static_cast<size_t>(s.rt->Width()) * s.rt->Height() * 4;
    std::vector<uint8_t> scratch(bufferBytes);
    const uint8_t* src = s.rt->Pixels().Data();
    const size_t total = static_cast<size_t>(s.blendedPerIteration) * 4;
    for (auto _ : state) {
        size_t left = total;
        while (left > 0) {
            size_t n = std::min(left, bufferBytes);
            std::memcpy(scratch.data(), src, n);
            benchmark::ClobberMemory();
            left -= n;
        }
        benchmark::DoNotOptimize(scratch.data());
    }
}

struct CoverageSetup {
    std::vector<Vector2> points;
    std::vector<Vector2> samples;
    float radius = 0.075f;
    explicit CoverageSetup(int count) {
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> d(-5, 5);
        points.resize(static_cast<size_t>(count));
        for (auto& p : points) p = {d(rng), d(rng)};
        // A 1,000-sample zigzag across the figure, samples 0.1 apart (the footprint).
        Vector2 at(-5, -5);
        float dir = 1;
        for (int i = 0; i < 1000; ++i) {
            samples.push_back(at);
            at.x += 0.1f * dir;
            if (at.x > 5 || at.x < -5) {
                dir = -dir;
                at.y += 0.5f;
            }
        }
    }
};

CoverageSetup& Coverage(int count) {
    static CoverageSetup a(4000), b(16000);
    return count == 4000 ? a : b;
}

std::vector<uint8_t> CoverageByIndex(const CoverageSetup& s) {
    CoverageIndex index;
    index.Build(s.points, s.radius);
    for (const Vector2& at : s.samples) index.Move(at, s.radius, CoverageIndex::ToCover, CoverageIndex::Removed);
    std::vector<uint8_t> out(s.points.size());
    for (size_t i = 0; i < out.size(); ++i) out[i] = index.StateOf(static_cast<int>(i));
    return out;
}

std::vector<uint8_t> CoverageByPlainRule(const CoverageSetup& s) {
    std::vector<uint8_t> state(s.points.size(), 0);
    const float r2 = s.radius * s.radius;
    for (const Vector2& at : s.samples)
        for (size_t i = 0; i < s.points.size(); ++i) {
            if (state[i] != 0) continue;
            const float dx = s.points[i].x - at.x, dy = s.points[i].y - at.y;
            if (dx * dx + dy * dy < r2) state[i] = 2;
        }
    return state;
}

void BM_StampRows256(benchmark::State& state) { StampRowsRun(state, 256); }
void BM_StampRows2048(benchmark::State& state) { StampRowsRun(state, 2048); }
void BM_Memcpy256(benchmark::State& state) { MemcpySameRun(state, 256); }
void BM_Memcpy2048(benchmark::State& state) { MemcpySameRun(state, 2048); }

void BM_CoverageGrid4000(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(CoverageByIndex(Coverage(4000)));
}
void BM_CoverageGrid16000(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(CoverageByIndex(Coverage(16000)));
}
void BM_CoveragePlain4000(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(CoverageByPlainRule(Coverage(4000)));
}
void BM_CoveragePlain16000(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(CoverageByPlainRule(Coverage(16000)));
}

struct UploadSetup {
    std::unique_ptr<engine::SdlRenderDevice> device = engine::SdlRenderDevice::Offscreen(64, 64);
    RenderTexture rt{2048, 2048};
    engine::PixelRect stroke;
    UploadSetup() {
        if (device) device->Upload(rt);
        rt.ClearDirty();
        // One stroke: a round-capped line 200 px long, 32 px wide.
        stroke = PaintBlend::Capsule(rt.EditPixels(), Vector2(900, 1000), Vector2(1100, 1000), 16, Color(1, 0, 0, 1),
                                     engine::BlendState::Alpha());
    }
};

UploadSetup& Uploads() {
    static UploadSetup u;
    return u;
}

void BM_UploadStroke(benchmark::State& state) {
    UploadSetup& u = Uploads();
    for (auto _ : state) {
        u.rt.MarkDirty(u.stroke);
        benchmark::DoNotOptimize(u.device ? u.device->Upload(u.rt) : 0);
    }
}

void BM_UploadWhole(benchmark::State& state) {
    UploadSetup& u = Uploads();
    for (auto _ : state) {
        u.rt.MarkAllDirty();
        benchmark::DoNotOptimize(u.device ? u.device->Upload(u.rt) : 0);
    }
}

// A 2048² colouring painter (Scribble, a source picture) on a node of its own, positions local
// to its rectangle.
struct RevealSetup {
    std::shared_ptr<Texture> pen = std::make_shared<Texture>(32, 32, Color::White());
    std::shared_ptr<Texture> source = std::make_shared<Texture>(2048, 2048, Color(0.2f, 0.6f, 0.9f, 1));
    std::shared_ptr<engine::Material> penMat = std::make_shared<engine::Material>();
    std::shared_ptr<engine::Material> canvasMat = std::make_shared<engine::Material>();
    Painter* painter = nullptr;
    RevealSetup() {
        penMat->SetMainTexture(pen.get());
        canvasMat->SetColor("_Color", Color(1, 1, 1, 0));
        painter = engine::Node::Create("Colouring")->AddComponent<Painter>();
        painter->penMat = penMat.get();
        painter->canvasMat = canvasMat.get();
        painter->m_isUiCanvas = true;
        painter->m_renderTexWidth = painter->m_renderTexHeight = 2048;
        painter->SetSourceTex(source.get());
        painter->Init();
        // Something painted, so that composing it whole is real work (not the fill of a blank layer).
        painter->Drawing(engine::Vector3(-500, -500, 0), nullptr, nullptr, false, true);
        painter->Drawing(engine::Vector3(500, 500, 0), nullptr, nullptr, false, true);
        painter->EndDraw();
        painter->UpdateDisplay();
    }
};

RevealSetup& Reveals() {
    static RevealSetup r;
    return r;
}

void BM_RevealStroke(benchmark::State& state) {
    Painter* p = Reveals().painter;
    for (auto _ : state) {
        p->Drawing(engine::Vector3(-100, 0, 0), nullptr, nullptr, false, true);
        p->Drawing(engine::Vector3(100, 0, 0), nullptr, nullptr, false, true);
        p->EndDraw();
        p->UpdateDisplay();
    }
    benchmark::DoNotOptimize(p->DisplayTexture()->Pixels().At(1024, 1024));
}

void BM_RevealWhole(benchmark::State& state) {
    RevealSetup& r = Reveals();
    int i = 0;
    for (auto _ : state) {
        r.canvasMat->SetColor("_Color", Color(1, 1, 1, 0.5f + (++i % 2) * 0.1f));  // a new canvas colour: all again
        r.painter->UpdateDisplay();
    }
    benchmark::DoNotOptimize(r.painter->DisplayTexture()->Pixels().At(1024, 1024));
}

}  // namespace

BENCHMARK(BM_StampRows256);
BENCHMARK(BM_StampRows2048);
BENCHMARK(BM_Memcpy256);
BENCHMARK(BM_Memcpy2048);
BENCHMARK(BM_CoverageGrid4000);
BENCHMARK(BM_CoverageGrid16000);
BENCHMARK(BM_CoveragePlain4000);
BENCHMARK(BM_CoveragePlain16000);
BENCHMARK(BM_UploadStroke);
BENCHMARK(BM_UploadWhole);
BENCHMARK(BM_RevealStroke);
BENCHMARK(BM_RevealWhole);

int main(int argc, char** argv) {
    for (int n : {4000, 16000}) {
        const bool same = CoverageByIndex(Coverage(n)) == CoverageByPlainRule(Coverage(n));
        int removed = 0;
        for (uint8_t v : CoverageByPlainRule(Coverage(n))) removed += v == 2;
        std::printf("coverage %d points: %d removed, grid and plain rule %s\n", n, removed, same ? "identical" : "DIFFER");
        if (!same) return 1;
    }
    const UploadSetup& u = Uploads();
    std::printf("upload: stroke rectangle %dx%d = %.4f of the texture\n", u.stroke.w, u.stroke.h,
                static_cast<double>(u.stroke.Area()) / (2048.0 * 2048.0));
    return sprout_bench::RunAndReport(argc, argv,
                                      {{"stamp_rows_256", "BM_StampRows256", "BM_Memcpy256", 4.0},
                                       {"stamp_rows_2048", "BM_StampRows2048", "BM_Memcpy2048", 4.0},
                                       {"coverage_4000", "BM_CoverageGrid4000", "BM_CoveragePlain4000", 0.1},
                                       {"coverage_16000", "BM_CoverageGrid16000", "BM_CoveragePlain16000", 0.1},
                                       {"upload_stroke", "BM_UploadStroke", "BM_UploadWhole", 0.1},
                                       {"reveal_stroke", "BM_RevealStroke", "BM_RevealWhole", 0.1}});
}

// A frame of 2,000 sprites and 200 UI images rendered headless at 1280x720 (on the software
// rasteriser's default thread count and on one thread), against the time to copy one frame
// buffer; a full-screen alpha-blended textured quad on one thread against memcpy of the same
// buffer; and the upload of a render texture after a brush-sized change against the upload of
// the whole texture.
#include <benchmark/benchmark.h>

#include "BenchRatio.h"
#include "PresentationWorkload.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "engine/core/CoreTypes.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/input/InputTypes.h"
#include "engine/platform/PlatformTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/soft/SoftCpu.h"
#include "engine/render/soft/SoftRenderDevice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Presentation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"

using namespace engine;
using FrameScene = sprout_bench::PresentationWorkload;

namespace {
using sprout_bench::kWidth;
using sprout_bench::kHeight;
// Filled in and printed by Summary. The times are means in milliseconds, while the pixel counts
// are those of the last upload only.
double g_copyMs = 0, g_frameMs = 0, g_brushMs = 0, g_wholeMs = 0;
int64_t g_brushPixels = 0, g_wholePixels = 0;

// Sets up the headless presentation and the scene on the first call and returns the same scene
// afterwards, so each benchmark can call it whatever filter or order is in use.
FrameScene& Build() {
    static FrameScene scene;
    // The atlas pointer doubles as the mark that the scene is built; without this check a second
    // call would start the presentation again.
    if (scene.atlas) return scene;
    auto& r = TypeRegistry::Get();
    RegisterCoreTypes(r);
    RegisterPlatformTypes(r);
    RegisterInputTypes(r);
    RegisterRenderTypes(r);
    RegisterUiTypes(r);
    World::Get().SetClock(std::make_unique<VirtualClock>(1.0 / 60));
    PresentationOptions o;
    o.headless = true;
    o.width = kWidth;
    o.height = kHeight;
    o.readPlatformEvents = false;
    Presentation::Start(o);
    scene.Build();
    // One whole frame runs before anything is measured, which keeps first-frame work out of the
    // timings.
    World::Get().Frame();
    return scene;
}

void BM_FrameBufferCopy(benchmark::State& state) {
    // Four bytes per pixel: 1280 x 720 x 4 is 3,686,400 bytes, shown as 3.7 MB in the summary.
    std::vector<uint8_t> a(size_t(kWidth) * kHeight * 4, 1), b(a.size());
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size());
        benchmark::DoNotOptimize(b.data());
        // Together with DoNotOptimize this makes the compiler treat the copied bytes as read, so
        // it can't drop the memcpy.
        benchmark::ClobberMemory();
    }
}

// Timed by hand too, so the summary has both numbers from this run.
double TimeMs(int iterations, const std::function<void()>& fn) {
    // One untimed call warms caches and lazily made state, so fn runs iterations + 1 times in all
    // and the mean covers only the later ones.
    fn();
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < iterations; ++i) fn();
    auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(t1 - t0).count() / iterations;
}

// Gives null when the presentation draws through another kind of device, so callers check before
// touching the thread count.
SoftRenderDevice* Soft() { return dynamic_cast<SoftRenderDevice*>(Presentation::Render()->Device()); }
// Holds the device's own default once main has read it; the benchmarks set or restore the thread
// count from here.
int g_threads = 1;

void BM_RenderFrame(benchmark::State& state) {
    Build();
    RenderSystem* rs = Presentation::Render();
    if (SoftRenderDevice* d = Soft()) d->SetThreadCount(g_threads);
    for (auto _ : state) rs->RenderFrame(false);
}

void BM_RenderFrameOneThread(benchmark::State& state) {
    Build();
    RenderSystem* rs = Presentation::Render();
    if (SoftRenderDevice* d = Soft()) d->SetThreadCount(1);
    for (auto _ : state) rs->RenderFrame(false);
    // The device is shared, so the count is put back; otherwise the frames timed later in Summary
    // would also run on one thread.
    if (SoftRenderDevice* d = Soft()) d->SetThreadCount(g_threads);
}

// A full-screen picture with every alpha value, blended over the screen on one thread.
struct QuadScene {
    // Separate from the presentation's device and made with one thread, so thread changes made by
    // the frame benchmarks don't reach it.
    std::unique_ptr<SoftRenderDevice> device;
    std::unique_ptr<Texture> picture;
    DrawVertex quad[4];
};
QuadScene& Quad() {
    static QuadScene q;
    if (q.device) return q;
    q.device = std::make_unique<SoftRenderDevice>(kWidth, kHeight, 1);
    Bitmap pic(kWidth, kHeight);
    // The low byte of each pixel is (x + y) % 254 + 1, so it runs from 1 to 254 and wraps: x + y =
    // 253 gives 254 and 254 gives 1 again. Neither 0 nor 255 occurs, the two values a blend could
    // take a shortcut on.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            pic.Set(x, y, uint32_t(x * 7 & 255) << 24 | uint32_t(y * 3 & 255) << 16 | 0x4000 | uint32_t((x + y) % 254 + 1));
    q.picture = std::make_unique<Texture>(std::move(pic));
    float xs[4] = {0, 1, 1, 0}, ys[4] = {0, 0, 1, 1};
    // Scales the unit corners to the screen and uses them unscaled as texture coordinates: corner
    // 2 is at (1280, 720) with (1, 1). The picture has the size of the screen, so one texel falls
    // on one pixel.
    for (int k = 0; k < 4; ++k) q.quad[k] = {xs[k] * kWidth, ys[k] * kHeight, 255, 255, 255, 255, xs[k], ys[k]};
    return q;
}

void BM_AlphaQuadOneThread(benchmark::State& state) {
    QuadScene& q = Quad();
    // Two triangles that share the diagonal from corner 0 to corner 2.
    static const int kIdx[6] = {0, 1, 2, 0, 2, 3};
    for (auto _ : state) {
        q.device->DrawTriangles(q.picture.get(), BlendState::Alpha(), true, q.quad, 4, kIdx, 6);
        // Flushed inside the loop, so that drawing the device may have put off is still paid for
        // in the iteration that asked for it.
        q.device->Flush();
    }
    // An iteration covers 921,600 pixels, so 100 iterations in 0.1 s give about 922 Mpixels/s.
    state.counters["Mpixels/s"] = benchmark::Counter(double(kWidth) * kHeight * double(state.iterations()) / 1e6,
                                                     benchmark::Counter::kIsRate);
}

void BM_QuadBufferCopy(benchmark::State& state) {
    QuadScene& q = Quad();
    std::vector<uint8_t> b(size_t(kWidth) * kHeight * 4);
    for (auto _ : state) {
        // Reads b.size() bytes from the picture, which therefore has to keep the screen's size at
        // four bytes per pixel.
        std::memcpy(b.data(), q.picture->Pixels().Data(), b.size());
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    state.counters["Mpixels/s"] = benchmark::Counter(double(kWidth) * kHeight * double(state.iterations()) / 1e6,
                                                     benchmark::Counter::kIsRate);
}

void BM_UploadBrushChange(benchmark::State& state) {
    Build();
    RenderDevice* dev = Presentation::Render()->Device();
    RenderTexture rt(1024, 1024);
    rt.Clear({1, 1, 1, 1});
    // Clear changes the whole texture. Uploading that here leaves only the stamp to send in the
    // first timed upload.
    dev->Upload(rt);
    Texture brush(32, 32, Color(1, 0, 0, 1));
    int i = 0;
    int64_t pixels = 0;
    for (auto _ : state) {
        state.PauseTiming();  // the stroke itself is not the subject
        // Positions stay within 0 to 989, so the 32-pixel stamp ends at 1021 at most and is never
        // cut off by the 1024 edge. Step 27 gives x = 999 % 990 = 9.
        float x = float((i * 37) % 990), y = float((i * 91) % 990);
        rt.DrawTexture({x, y, 32, 32}, &brush);
        ++i;
        state.ResumeTiming();
        pixels += dev->Upload(rt);
    }
    // Upload's return values are averaged over the iterations; the max guards the division against
    // a count of zero.
    state.counters["pixels/upload"] = double(pixels) / double(std::max<int64_t>(1, state.iterations()));
}

void BM_UploadWholeTexture(benchmark::State& state) {
    Build();
    RenderDevice* dev = Presentation::Render()->Device();
    RenderTexture rt(1024, 1024);
    rt.Clear({1, 1, 1, 1});
    int64_t pixels = 0;
    for (auto _ : state) {
        // Needed in each pass, since the upload before it leaves nothing changed to send.
        rt.MarkAllDirty();
        pixels += dev->Upload(rt);
    }
    state.counters["pixels/upload"] = double(pixels) / double(std::max<int64_t>(1, state.iterations()));
}

// Wall time is used because the frame may be drawn by several threads, and the main thread's CPU
// time would miss the work of the others.
BENCHMARK(BM_FrameBufferCopy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderFrameOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AlphaQuadOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QuadBufferCopy)->Unit(benchmark::kMillisecond)->UseRealTime();
// Fixed counts: an upload of a few pixels takes next to nothing, and with paused timing the
// library would run millions of stamps to fill its minimum time.
BENCHMARK(BM_UploadBrushChange)->Unit(benchmark::kMicrosecond)->Iterations(20000);
BENCHMARK(BM_UploadWholeTexture)->Unit(benchmark::kMicrosecond)->Iterations(20000);

void Summary() {
    Build();
    std::vector<uint8_t> a(size_t(kWidth) * kHeight * 4, 1), b(a.size());
    g_copyMs = TimeMs(200, [&] {
        std::memcpy(b.data(), a.data(), a.size());
        benchmark::DoNotOptimize(b.data());
    });
    RenderSystem* rs = Presentation::Render();
    // Runs with whatever thread count the device has at this point, which is the default again
    // after the one-thread benchmark.
    g_frameMs = TimeMs(30, [&] { rs->RenderFrame(false); });
    RenderDevice* dev = rs->Device();
    RenderTexture rt(1024, 1024);
    rt.Clear({1, 1, 1, 1});
    dev->Upload(rt);
    Texture brush(32, 32, Color(1, 0, 0, 1));
    // Upload time alone: the stamps are drawn outside the timed part.
    double uploadMs = 0;
    const int stamps = 500;
    for (int i = 0; i < stamps; ++i) {
        rt.DrawTexture({float((i * 37) % 990), float((i * 91) % 990), 32, 32}, &brush);
        auto t0 = std::chrono::steady_clock::now();
        // Overwritten by each stamp, so the summary shows the count for the last one, at x = 643,
        // y = 859.
        g_brushPixels = dev->Upload(rt);
        uploadMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    g_brushMs = uploadMs / stamps;
    // Marking the texture is inside the timed call here, unlike the brush stamps above.
    g_wholeMs = TimeMs(50, [&] {
        rt.MarkAllDirty();
        g_wholePixels = dev->Upload(rt);
    });
    std::printf("\nsummary (this run)\n");
    std::printf("  frame of 2000 sprites + 200 UI images, %dx%d headless: %.3f ms/frame\n", kWidth, kHeight, g_frameMs);
    std::printf("  baseline, copy of one frame buffer (%.1f MB):            %.3f ms\n", a.size() / 1e6, g_copyMs);
    std::printf("  ratio frame / frame-buffer copy:                          %.1f x\n", g_frameMs / g_copyMs);
    std::printf("  render texture 1024x1024, upload after a 32x32 brush stamp: %.4f ms (%lld pixels uploaded)\n",
                g_brushMs, static_cast<long long>(g_brushPixels));
    std::printf("  render texture 1024x1024, whole texture uploaded:           %.4f ms (%lld pixels uploaded)\n",
                g_wholeMs, static_cast<long long>(g_wholePixels));
    std::printf("  ratio whole / brush-sized change:                          %.1f x\n", g_wholeMs / g_brushMs);
}
}  // namespace

int main(int argc, char** argv) {
    // Must come first: Soft needs a started presentation, and the default thread count has to be
    // read before a benchmark changes it.
    Build();
    SoftRenderDevice* soft = Soft();
    g_threads = soft ? soft->ThreadCount() : 1;
    std::printf("render device: %s, %d drawing threads, %s\n", soft ? "software rasteriser" : "SDL", g_threads,
                soft::SoftCpu::Name(soft::SoftCpu::Level()));
    // Only the character pointer is handed on, so the string has to outlive the call. With 8
    // threads the label ends in "_8_threads".
    static std::string frameLabel = "frame_2000_sprites_200_images_" + std::to_string(g_threads) + "_threads";
    // The quad row names the copy first: both handle the same number of pixels, so copy time over
    // quad time is the quad's pixel rate relative to memcpy. A copy of 0.3 ms against a quad of 1
    // ms gives 0.3.
    sprout_bench::RunAndReport(argc, argv,
                               {{frameLabel.c_str(), "BM_RenderFrame", "BM_FrameBufferCopy", 60},
                                {"frame_2000_sprites_200_images_1_thread", "BM_RenderFrameOneThread", "BM_FrameBufferCopy", 150},
                                {"alpha_quad_1_thread_pixel_rate_vs_memcpy", "BM_QuadBufferCopy", "BM_AlphaQuadOneThread", 0.3, true}},
                               sprout_bench::TimeCapture::Clock::Wall);
    // Draws and uploads through the presentation's device, so it has to finish before Stop.
    Summary();
    Presentation::Stop();
    World::Reset();
    return 0;
}

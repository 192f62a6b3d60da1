// Random draw lists for the software rasteriser: any vertices (NaN, infinite, huge), indices
// outside the vertex list, empty textures and targets, clips, clears, target changes and
// resizes, and the same lists painted into render textures on the CPU. Nothing may read or write outside a buffer (the sanitizers watch), and one worker
// and three workers must draw the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/render/RenderTexture.h"
#include "engine/render/soft/SoftRenderDevice.h"

using namespace engine;

namespace {
// Turns the fuzz bytes into a list of drawing operations and plays it on a software device, once
// with one worker and once with three. Input hands out the bytes, Run decodes and draws, and the
// entry point aborts if the two final screens differ. The worker count is not taken from the
// bytes, so both runs make the same calls. Render textures are not compared themselves: a
// difference there shows only if it is drawn back to the screen.
struct Input {
    const uint8_t* p;
    size_t n;
    // Gives 0 once the bytes run out, so an operation cut short at the end still gets all its
    // values.
    uint8_t Byte() {
        if (n == 0) return 0;
        --n;
        return *p++;
    }
    // Takes four bytes in order, as a braced list is evaluated left to right. With the lowest bit
    // of the last one set, 74 and 128 give 74 - 64 + 128 / 256 = 10.5; otherwise the four bytes
    // are the float itself, NaN and infinity included.
    float Float() {
        uint8_t b[4] = {Byte(), Byte(), Byte(), Byte()};
        float f;
        if (b[3] & 1) {  // half of the time a plain coordinate, else any bit pattern
            f = static_cast<float>(int(b[0]) - 64) + b[1] / 256.f;
        } else {
            std::memcpy(&f, b, 4);
        }
        return f;
    }
};

Bitmap Run(const uint8_t* data, size_t size, int threads) {
    Input in{data, size};
    int w = 1 + in.Byte() % 48, h = 1 + in.Byte() % 48;
    SoftRenderDevice device(w, h, threads);
    // Sides of 0 to 8; if either is 0 the texture never gets a bitmap.
    int tw = in.Byte() % 9, th = in.Byte() % 9;
    Texture texture;
    if (tw > 0 && th > 0) {
        Bitmap pic(tw, th);
        for (int y = 0; y < th; ++y)
            for (int x = 0; x < tw; ++x) pic.Set(x, y, uint32_t(in.Byte()) * 0x01010101u ^ uint32_t(x * 77 + y));
        texture.SetBitmap(std::move(pic));
    }
    Texture empty;
    // Owns every render texture until Run ends, because the device and later draws use them
    // through raw pointers. The vector may grow without moving the textures themselves.
    std::vector<std::unique_ptr<RenderTexture>> targets;
    std::vector<DrawVertex> vs;
    std::vector<int> idx;
    // At most 64 operations, so a long input cannot make a single run endless.
    for (int op = 0; op < 64 && in.n > 0; ++op) {
        switch (in.Byte() % 7) {
            case 0: {
                if (in.Byte() % 4 == 0) {
                    device.SetClip(nullptr);
                    break;
                }
                // The first two values run from -64 to 191 and the last two from -16 to 239, so
                // clips may start off the target and have negative values throughout.
                PixelRect r{int(in.Byte()) - 64, int(in.Byte()) - 64, int(in.Byte()) - 16, int(in.Byte()) - 16};
                device.SetClip(&r);
                break;
            }
            case 1: {
                PixelRect r{int(in.Byte()) - 64, int(in.Byte()) - 64, in.Byte(), in.Byte()};
                device.Clear(r, Color(in.Byte() / 255.f, in.Byte() / 255.f, in.Byte() / 255.f, in.Byte() / 255.f));
                break;
            }
            case 2:
            case 3: {
                vs.resize(in.Byte() % 9);
                for (DrawVertex& v : vs) {
                    v.x = in.Float();
                    v.y = in.Float();
                    v.u = in.Float();
                    v.v = in.Float();
                    v.r = in.Byte(), v.g = in.Byte(), v.b = in.Byte(), v.a = in.Byte();
                }
                idx.resize(in.Byte() % 13);
                // The signed cast gives -128 to 127 (byte 200 becomes -56) while there are at most
                // 8 vertices, so bad indices are common. The count, 0 to 12, need not be a
                // multiple of three.
                for (int& i : idx) i = static_cast<int8_t>(in.Byte());
                Texture* t = nullptr;
                uint8_t which = in.Byte() % 4;
                // A 0, or a 3 before any render texture exists, draws without a texture. The
                // newest render texture may also be the device's current target, so drawing a
                // target onto itself is covered.
                if (which == 1) t = &texture;
                else if (which == 2) t = &empty;
                else if (which == 3 && !targets.empty()) t = targets.back().get();
                BlendState b{static_cast<BlendFactor>(in.Byte() % 12), static_cast<BlendFactor>(in.Byte() % 12),
                             static_cast<BlendFactor>(in.Byte() % 12), static_cast<BlendFactor>(in.Byte() % 12)};
                device.DrawTriangles(t, b, in.Byte() & 1, vs.data(), int(vs.size()), idx.data(), int(idx.size()));
                if (!targets.empty() && (in.Byte() & 1)) {  // the same list painted on the CPU
                    std::vector<RasterVertex> rv(vs.size());
                    for (size_t k = 0; k < vs.size(); ++k)
                        rv[k] = {vs[k].x, vs[k].y, vs[k].u, vs[k].v, Color(vs[k].r / 255.f, vs[k].g / 255.f, vs[k].b / 255.f, vs[k].a / 255.f)};
                    targets.back()->DrawTriangles(rv, idx, t, b);
                }
                break;
            }
            case 4: {
                if (in.Byte() % 3 == 0) {
                    device.SetTarget(nullptr);
                    break;
                }
                // Sides of 0 to 23, so empty targets occur.
                targets.push_back(std::make_unique<RenderTexture>(in.Byte() % 24, in.Byte() % 24));
                device.SetTarget(targets.back().get());
                break;
            }
            case 5: {
                Bitmap out;
                device.ReadPixels(out);
                break;
            }
            case 6:
                device.Resize(int(in.Byte() % 50), int(in.Byte() % 50));
                break;
        }
    }
    // Back to the screen, so the pixels returned are not those of whichever render texture was set
    // last.
    device.SetTarget(nullptr);
    Bitmap screen;
    device.ReadPixels(screen);
    return screen;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bitmap one = Run(data, size, 1);
    Bitmap three = Run(data, size, 3);
    if (Bitmap::MaxDifference(one, three) != 0) std::abort();
    return 0;
}

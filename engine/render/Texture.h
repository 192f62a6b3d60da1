#pragma once
// A texture: CPU pixels (8-bit RGBA, rows from the top) and, once drawn, a GPU copy that the
// render device keeps up to date by uploading only the changed rectangle.
//
// Script-facing pixel access (GetPixel/SetPixel) uses texture coordinates with the origin at
// the bottom left, as content expects; Pixels() and the drawing calls of RenderTexture use
// rows from the top.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Bitmap.h"

namespace engine {

template <class T>
class TypeBuilder;

enum class FilterMode : int { Point = 0, Bilinear = 1, Trilinear = 2 };

// An integer pixel rectangle, rows from the top.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool Empty() const { return w <= 0 || h <= 0; }
    int Area() const { return Empty() ? 0 : w * h; }
    PixelRect Union(const PixelRect& o) const;
    PixelRect Intersect(const PixelRect& o) const;
    bool operator==(const PixelRect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

// The render device's copy of a texture. Owned by the texture, made and fed by the device.
class GpuTexture {
public:
    virtual ~GpuTexture() = default;
};

class Texture : public Object {
    SPROUT_OBJECT(Texture, Object)
public:
    Texture() = default;
    Texture(int width, int height, Color fill = Color::Clear());
    explicit Texture(Bitmap image);
    ~Texture() override;

    int Width() const { return image_.Width(); }
    int Height() const { return image_.Height(); }
    const Bitmap& Pixels() const { return image_; }
    // Mutable pixels: the caller marks what it changed with MarkDirty.
    Bitmap& EditPixels() { return image_; }
    void SetBitmap(Bitmap image);
    // Resizes, clearing the content (refused beyond Bitmap::kMaxSide).
    bool Resize(int width, int height);

    Color GetPixel(int x, int y) const;          // origin bottom left; clamped to the edge
    void SetPixel(int x, int y, const Color& c);  // origin bottom left; outside is ignored
    Color GetPixelBilinear(float u, float v) const;
    // Raw bytes with rows from the bottom (the layout content's coverage tools read).
    std::vector<uint8_t> GetRawTextureData() const;
    // Uploads what changed (pixel edits are uploaded at the next draw anyway).
    void Apply() {}

    FilterMode filterMode = FilterMode::Bilinear;

    // Dirty tracking for the render device.
    void MarkDirty(const PixelRect& r);
    void MarkAllDirty() { MarkDirty({0, 0, Width(), Height()}); }
    const PixelRect& Dirty() const { return dirty_; }
    void ClearDirty() { dirty_ = {}; }
    GpuTexture* Gpu() const { return gpu_.get(); }
    void SetGpu(std::unique_ptr<GpuTexture> gpu) { gpu_ = std::move(gpu); }
    // Bumped when the size changes (the device remakes its copy).
    uint32_t Generation() const { return generation_; }

    // Scripts make textures with Texture.New(width, height); they live until destroyed.
    static void Reflect(TypeBuilder<Texture>& t);

protected:
    void OnDestroyRequested() override;
    Bitmap image_;
    PixelRect dirty_;
    std::unique_ptr<GpuTexture> gpu_;
    uint32_t generation_ = 0;
};

}  // namespace engine

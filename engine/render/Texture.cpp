/*
 * Stores pixels with rows from the top while offering pixel access from the bottom left, and
 * records which part changed. SetPixel, SetBitmap and the filling constructors report to
 * MarkDirty, which merges everything into one rectangle for the render device; code that writes
 * through EditPixels has to call it itself. A change of size also raises the generation.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RuntimeResources.h"

namespace engine {

PixelRect PixelRect::Union(const PixelRect& o) const {
    // An empty rectangle adds nothing; without these checks its 0, 0 corner would stretch the
    // result to the origin.
    if (Empty()) return o;
    if (o.Empty()) return *this;
    int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
    int x1 = std::max(x + w, o.x + o.w), y1 = std::max(y + h, o.y + o.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect PixelRect::Intersect(const PixelRect& o) const {
    int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    // Rectangles that only touch have no common pixel and give the empty rectangle, not one of
    // zero or negative size.
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

Texture::Texture(int width, int height, Color fill) : image_(width, height, fill.ToRGBA32()) { MarkAllDirty(); }

Texture::Texture(Bitmap image) : image_(std::move(image)) { MarkAllDirty(); }

Texture::~Texture() = default;

void Texture::SetBitmap(Bitmap image) {
    // Compared before the move, while image_ still has the old size.
    bool resized = image.Width() != Width() || image.Height() != Height();
    image_ = std::move(image);
    if (resized) ++generation_;
    MarkAllDirty();
}

bool Texture::Resize(int width, int height) {
    // A refused size leaves the old pixels, dirty area and generation untouched.
    if (!Bitmap::SizeAllowed(width, height)) return false;
    SetBitmap(Bitmap(width, height));
    return true;
}

// Clips the new part to the image first. The union is a bounding box, so edits in two opposite
// corners mark the whole image.
void Texture::MarkDirty(const PixelRect& r) { dirty_ = dirty_.Union(r.Intersect({0, 0, Width(), Height()})); }

Color Texture::GetPixel(int x, int y) const {
    if (image_.Empty()) return Color::Clear();
    x = std::clamp(x, 0, Width() - 1);
    y = std::clamp(y, 0, Height() - 1);
    // Flips the row: in an image 4 high, y 0 reads stored row 3.
    return Color::FromRGBA32(image_.At(x, Height() - 1 - y));
}

void Texture::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return;
    int row = Height() - 1 - y;
    image_.Set(x, row, c.ToRGBA32());
    // Dirty rectangles count rows from the top, so the flipped row is passed and not y.
    MarkDirty({x, row, 1, 1});
}

Color Texture::GetPixelBilinear(float u, float v) const {
    if (image_.Empty() || !std::isfinite(u) || !std::isfinite(v)) return Color::Clear();
    // Pixel centres sit at half positions, hence the 0.5: at width 4, u 0.5 gives fx 1.5, an equal
    // mix of pixels 1 and 2.
    float fx = u * Width() - 0.5f, fy = v * Height() - 0.5f;
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - x0, ty = fy - y0;
    // At the border, neighbours outside the image are clamped by GetPixel, so the edge colour
    // continues: u 0 reads column 0 twice.
    Color a = GetPixel(x0, y0), b = GetPixel(x0 + 1, y0), c = GetPixel(x0, y0 + 1), d = GetPixel(x0 + 1, y0 + 1);
    auto lerp = [](const Color& p, const Color& q, float t) { return p + (q - p) * t; };
    return lerp(lerp(a, b, tx), lerp(c, d, tx), ty);
}

std::vector<uint8_t> Texture::GetRawTextureData() const {
    // Four bytes per pixel, with the product taken in size_t so that it is not computed in int.
    std::vector<uint8_t> out(static_cast<size_t>(Width()) * static_cast<size_t>(Height()) * 4);
    size_t rowBytes = static_cast<size_t>(Width()) * 4;
    for (int y = 0; y < Height(); ++y)
        std::copy_n(image_.Row(Height() - 1 - y), rowBytes, out.data() + static_cast<size_t>(y) * rowBytes);
    return out;
}

// The list may hold the last owner, so the texture may be gone when this returns.
void Texture::OnDestroyRequested() { RuntimeResources::Release(this); }

void Texture::Reflect(TypeBuilder<Texture>& t) {
    // The filterMode setter maps 0 to Point and every other number to Bilinear. Textures from New
    // are held by RuntimeResources, so a script needs no owning reference.
    t.Base<Object>()
        .Property("width", &Texture::Width)
        .Property("height", &Texture::Height)
        .Property("filterMode", [](Texture* x) { return static_cast<int>(x->filterMode); },
                  [](Texture* x, int m) { x->filterMode = m == 0 ? FilterMode::Point : FilterMode::Bilinear; })
        .Method("GetPixel", &Texture::GetPixel)
        .Method("SetPixel", &Texture::SetPixel)
        .Method("GetPixelBilinear", &Texture::GetPixelBilinear)
        .Method("Apply", &Texture::Apply)
        .StaticMethod("New", [](int w, int h) { return RuntimeResources::Keep(std::make_shared<Texture>(w, h)); });
}

}  // namespace engine

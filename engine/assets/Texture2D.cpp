/*
 * Stores an image as one RGBA byte array and gives access to it by pixel or as a whole. Both
 * setters raise the version after a successful write, which is how a reader of Version() notices
 * the change. The sides stay fixed after construction, so the array size and the lazily made
 * sprite's rectangle remain right.
 */
#include "engine/assets/Texture2D.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Sprite.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {
namespace {
// Clamps first, then rounds to nearest: 0.5 gives 127.5, stored as 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
int ClampSide(int v) { return std::clamp(v, 1, ImageDecoder::kMaxSide); }
}  // namespace

Texture2D::Texture2D() : Texture2D(1, 1) {}

// The array is sized from the clamped members, not the arguments; this needs width_ and height_
// declared before pixels_.
Texture2D::Texture2D(int width, int height)
    : width_(ClampSide(width)), height_(ClampSide(height)), pixels_(static_cast<size_t>(width_) * height_ * 4, 0) {}

// Sides that disagree with the byte count give a 1x1 transparent texture, so pixel offsets always
// stay inside the array.
Texture2D::Texture2D(ImageData image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        width_ = height_ = 1;
        pixels_.assign(4, 0);
        return;
    }
    width_ = image.width;
    height_ = image.height;
    pixels_ = std::move(image.rgba);
}

// Defined here because destroying sprite_ needs the complete Sprite type, which the header only
// declares.
Texture2D::~Texture2D() = default;

Color Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    // Rows are contiguous, four bytes a pixel: at width 4, pixel (1, 2) starts at byte (2 * 4 + 1)
    // * 4 = 36.
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture2D::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
    ++version_;
}

bool Texture2D::SetPixels(std::vector<uint8_t> rgba) {
    if (rgba.size() != pixels_.size()) return false;
    pixels_ = std::move(rgba);
    ++version_;
    return true;
}

Sprite* Texture2D::GetSprite() {
    if (!sprite_) {
        // Its own sprite holds no handle to the texture: it must not keep the texture in use.
        sprite_ = std::make_unique<Sprite>(nullptr, Rect(0, 0, static_cast<float>(width_), static_cast<float>(height_)));
        // GetTexture() prefers this plain pointer over the empty handle.
        sprite_->owner_ = this;
        sprite_->SetName(GetName());
    }
    return sprite_.get();
}

void Texture2D::Reflect(TypeBuilder<Texture2D>& t) {
    t.Base<Object>()
        .Property("width", [](Texture2D* x) { return x->GetWidth(); })
        .Property("height", [](Texture2D* x) { return x->GetHeight(); })
        .Property("sprite", [](Texture2D* x) { return x->GetSprite(); })
        .Method("GetPixel", [](Texture2D* x, int px, int py) { return x->GetPixel(px, py); })
        .Method("SetPixel", [](Texture2D* x, int px, int py, Color c) { x->SetPixel(px, py, c); });
}

}  // namespace engine

#pragma once
// A texture on the CPU side: RGBA pixels, 8 bits per channel, top row first. The renderer
// uploads it; `Version()` grows with every change so an uploaded copy knows when it is stale.
// A PNG or JPEG file of a bundle or an assets folder loads as a Texture2D; its whole-texture
// sprite is GetSprite().
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/ImageDecoder.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

template <class T>
class TypeBuilder;
class Sprite;

class Texture2D : public Object {
    SPROUT_OBJECT(Texture2D, Object)
public:
    Texture2D();
    // A transparent texture; sides below 1 become 1, above ImageDecoder::kMaxSide are clamped.
    Texture2D(int width, int height);
    explicit Texture2D(ImageData image);
    ~Texture2D() override;

    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    const std::vector<uint8_t>& GetPixels() const { return pixels_; }
    // Pixel at (x, y) from the top-left; transparent black outside the texture.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);  // ignored outside the texture
    // Replaces every pixel; false (nothing changed) when the size does not match.
    bool SetPixels(std::vector<uint8_t> rgba);
    uint64_t Version() const { return version_; }
    void MarkChanged() { ++version_; }

    // The sprite covering the whole texture, centred pivot; made on first use, owned here.
    Sprite* GetSprite();
    bool HasSprite() const { return sprite_ != nullptr; }

    static void Reflect(TypeBuilder<Texture2D>& t);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
    std::unique_ptr<Sprite> sprite_;
};

}  // namespace engine

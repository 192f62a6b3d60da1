#pragma once
// A CPU picture: 8-bit RGBA pixels, rows from the top. PNG reading and writing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height, uint32_t fillRgba = 0);
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    uint8_t* Data() { return pixels_.data(); }
    const uint8_t* Data() const { return pixels_.data(); }
    uint8_t* Row(int y) { return pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_) * 4; }
    const uint8_t* Row(int y) const { return pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_) * 4; }
    // Pixel as 0xRRGGBBAA; coordinates from the top left, checked (0 outside).
    uint32_t At(int x, int y) const;
    void Set(int x, int y, uint32_t rgba);

    // Decodes PNG (or any format the decoder knows) from memory; empty on failure.
    static Bitmap Decode(std::string_view bytes, std::string* error = nullptr);
    static Bitmap LoadFile(const std::string& path, std::string* error = nullptr);
    bool SavePng(const std::string& path) const;
    std::string EncodePng() const;

    // Largest channel difference over all pixels (255 when the sizes differ), and how many
    // pixels differ by more than `tolerance` in any channel.
    static int MaxDifference(const Bitmap& a, const Bitmap& b);
    static int CountDifferent(const Bitmap& a, const Bitmap& b, int tolerance);

    // Largest allowed side; bigger pictures are refused.
    static constexpr int kMaxSide = 16384;
    static constexpr int64_t kMaxPixels = int64_t(1) << 26;  // 256 MiB of pixels
    static bool SizeAllowed(int w, int h) { return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && int64_t(w) * h <= kMaxPixels; }

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace engine

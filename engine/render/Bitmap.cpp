/*
 * Holds RGBA pictures in memory and converts them to and from encoded bytes with the stb
 * libraries. Their implementations are compiled into this source file as static code, limited to
 * PNG and JPEG for decoding and built without file access. Files therefore go through C++ streams:
 * LoadFile passes the whole content to Decode, and SavePng writes what EncodePng returns.
 */
#include "engine/render/Bitmap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace engine {

Bitmap::Bitmap(int width, int height, uint32_t fill) {
    // A refused size returns before any member is set, so the result is an empty bitmap and not an
    // error.
    if (!SizeAllowed(width, height)) return;
    width_ = width;
    height_ = height;
    pixels_.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // Shifting fixes the byte order as R, G, B, A on any machine: 0xFF000080 is stored as FF 00 00
    // 80.
    uint8_t c[4] = {uint8_t(fill >> 24), uint8_t(fill >> 16), uint8_t(fill >> 8), uint8_t(fill)};
    for (size_t i = 0; i < pixels_.size(); i += 4) std::memcpy(&pixels_[i], c, 4);
}

uint32_t Bitmap::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const uint8_t* p = Row(y) + x * 4;
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

void Bitmap::Set(int x, int y, uint32_t rgba) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = Row(y) + x * 4;
    p[0] = uint8_t(rgba >> 24);
    p[1] = uint8_t(rgba >> 16);
    p[2] = uint8_t(rgba >> 8);
    p[3] = uint8_t(rgba);
}

Bitmap Bitmap::Decode(std::string_view bytes, std::string* error) {
    Bitmap out;
    // The decoder takes the length as an int, so longer input cannot be passed on.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) {
        if (error) *error = "no picture data";
        return out;
    }
    int w = 0, h = 0, n = 0;
    // Only the header is read here, so an oversized picture is refused before memory for its
    // pixels is allocated.
    if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &w, &h, &n) ||
        !SizeAllowed(w, h)) {
        if (error) *error = "not a picture, or larger than " + std::to_string(kMaxSide) + " pixels a side";
        return out;
    }
    // The last argument requests four channels whatever the source has; n merely receives the
    // source's own count.
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                          &w, &h, &n, 4);
    if (!data) {
        if (error) *error = std::string("cannot decode the picture: ") + stbi_failure_reason();
        return out;
    }
    out.width_ = w;
    out.height_ = h;
    out.pixels_.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return out;
}

Bitmap Bitmap::LoadFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read '" + path + "'";
        return {};
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return Decode(ss.str(), error);
}

std::string Bitmap::EncodePng() const {
    std::string out;
    if (Empty()) return out;
    // The callback appends, so the output is complete however many pieces the encoder delivers.
    // The stride is width * 4 because rows have no padding.
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); },
        &out, width_, height_, 4, pixels_.data(), width_ * 4);
    return out;
}

bool Bitmap::SavePng(const std::string& path) const {
    // Encoding comes before opening, since opening truncates the file; an empty bitmap leaves an
    // existing file untouched.
    std::string png = EncodePng();
    if (png.empty()) return false;
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(png.data(), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(f);
}

int Bitmap::MaxDifference(const Bitmap& a, const Bitmap& b) {
    if (a.width_ != b.width_ || a.height_ != b.height_) return 255;
    int m = 0;
    for (size_t i = 0; i < a.pixels_.size(); ++i) m = std::max(m, std::abs(int(a.pixels_[i]) - int(b.pixels_[i])));
    return m;
}

int Bitmap::CountDifferent(const Bitmap& a, const Bitmap& b, int tolerance) {
    // With different sizes the larger area counts as different: 10x10 against 20x5 gives 100.
    if (a.width_ != b.width_ || a.height_ != b.height_) return std::max(a.width_ * a.height_, b.width_ * b.height_);
    int count = 0;
    for (size_t i = 0; i < a.pixels_.size(); i += 4) {
        for (int c = 0; c < 4; ++c)
            if (std::abs(int(a.pixels_[i + c]) - int(b.pixels_[i + c])) > tolerance) {
                // A pixel counts once, however many channels differ. A difference equal to the
                // tolerance still passes.
                ++count;
                break;
            }
    }
    return count;
}

}  // namespace engine

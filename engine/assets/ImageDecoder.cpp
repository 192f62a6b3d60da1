/*
 * Turns PNG or JPEG bytes held in memory into tightly packed RGBA rows, with stb_image compiled
 * privately into this translation unit. Decode works from cheap to costly: it checks the length,
 * then the header, then the size limits, and only then decodes pixels. Each failure returns
 * nullopt, with a message if the caller gave a string for it.
 */
#include "engine/assets/ImageDecoder.h"

#include <climits>
#include <cstring>

// Our own copy of the decoder's functions, file-local, so no other library's copy can clash.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
// Same value as ImageDecoder::kMaxSide; keep the two equal when changing either.
#define STBI_MAX_DIMENSIONS 16384
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

std::optional<ImageData> ImageDecoder::Decode(std::string_view bytes, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<ImageData> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // stb_image takes the length as an int, so a longer buffer must be refused before the cast
    // below.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) return fail("not an image");
    auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    int len = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, len, &w, &h, &channels)) return fail(std::string("not an image: ") + stbi_failure_reason());
    // The side and area limits are separate: 16384x4096 is exactly kMaxPixels and passes, while
    // 16384x4097 fails on area although both sides are allowed.
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || static_cast<int64_t>(w) * h > kMaxPixels)
        return fail("image of " + std::to_string(w) + "x" + std::to_string(h) + " pixels is too large");
    // The final 4 forces four output channels, whatever count the file has; the copy size below
    // relies on it.
    stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &channels, 4);
    if (!pixels) return fail(std::string("image does not decode: ") + stbi_failure_reason());
    ImageData image;
    image.width = w;
    image.height = h;
    image.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    std::memcpy(image.rgba.data(), pixels, image.rgba.size());
    stbi_image_free(pixels);
    return image;
}

}  // namespace engine

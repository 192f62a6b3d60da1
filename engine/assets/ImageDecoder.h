#pragma once
// PNG and JPEG decoding into RGBA rows (top row first). Thread-safe, touches no engine object,
// so the asset worker decodes while the main thread runs frames.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ImageData {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes
};

class ImageDecoder {
public:
    // Largest accepted side and pixel count; larger images are refused before decoding.
    static constexpr int kMaxSide = 16384;
    static constexpr int64_t kMaxPixels = 64ll << 20;

    static std::optional<ImageData> Decode(std::string_view bytes, std::string* error = nullptr);
};

}  // namespace engine

/*
 * Parses a colour text in one of two ways, chosen by a leading '#': hexadecimal digits, or a
 * lookup in a fixed name table. The output is assigned only once the whole text is accepted.
 * Surrounding spaces are not trimmed, so they make the text fail.
 */
#include "boot/util/HtmlColor.h"

#include <cctype>
#include <cstdint>
#include <string>

namespace {

struct NamedColor {
    const char* name;
    uint32_t rgb;
};

// Names must be lower case here, because the text is lowered before the comparison. Values are
// 0xRRGGBB without alpha.
const NamedColor kColorNames[] = {
    {"red", 0xFF0000},     {"cyan", 0x00FFFF},      {"blue", 0x0000FF},   {"darkblue", 0x00008B},
    {"lightblue", 0xADD8E6}, {"purple", 0x800080},  {"yellow", 0xFFFF00}, {"lime", 0x00FF00},
    {"fuchsia", 0xFF00FF}, {"white", 0xFFFFFF},     {"silver", 0xC0C0C0}, {"grey", 0x808080},
    {"gray", 0x808080},    {"black", 0x000000},     {"orange", 0xFFA500}, {"brown", 0xA52A2A},
    {"maroon", 0x800000},  {"green", 0x008000},     {"olive", 0x808000},  {"navy", 0x000080},
    {"teal", 0x008080},    {"aqua", 0x00FFFF},      {"magenta", 0xFF00FF},
};

int ColorHexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool HtmlColor::TryParse(std::string_view text, engine::Color& out) {
    if (text.empty()) return false;
    if (text[0] == '#') {
        std::string_view hex = text.substr(1);
        size_t n = hex.size();
        if (n != 3 && n != 4 && n != 6 && n != 8) return false;
        int digits[8];
        for (size_t i = 0; i < n; ++i)
            if ((digits[i] = ColorHexDigit(hex[i])) < 0) return false;
        // Alpha stays 1 when the text has only three channels.
        float channel[4] = {1, 1, 1, 1};
        bool shortForm = n <= 4;
        size_t channels = shortForm ? n : n / 2;
        for (size_t c = 0; c < channels; ++c) {
            // A short digit stands for itself doubled, and 17 does that: in "#f80", f gives 15 *
            // 17 = 255 and 8 gives 136, the same as "#ff8800".
            int v = shortForm ? digits[c] * 17 : digits[2 * c] * 16 + digits[2 * c + 1];
            channel[c] = static_cast<float>(v) / 255.f;
        }
        out = {channel[0], channel[1], channel[2], channel[3]};
        return true;
    }
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const NamedColor& named : kColorNames) {
        if (lower == named.name) {
            // Moves the colour up one byte and adds full alpha: red 0xFF0000 becomes 0xFF0000FF.
            out = engine::Color::FromRGBA32((named.rgb << 8) | 0xFF);
            return true;
        }
    }
    return false;
}

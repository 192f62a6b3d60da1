/*
 * Turns bytes into one unseparated text, with the format's letter choosing the digits and the
 * number after it the minimum width. The format is checked in full before any byte is read, so a
 * bad one throws even for empty input.
 */
#include "boot/util/ByteHelper.h"

#include <stdexcept>

std::string ByteHelper::ToHex(const std::vector<uint8_t>& bytes, std::string_view format) {
    return ToHex(bytes.data(), bytes.size(), format);
}

std::string ByteHelper::ToHex(const uint8_t* bytes, size_t size, std::string_view format) {
    if (format.empty()) throw std::invalid_argument("ByteHelper::ToHex: empty format");
    const char kind = format[0];
    int width = 0;
    for (size_t i = 1; i < format.size(); ++i) {
        // The width is tested before it grows, which keeps it from overflowing: "x109" is
        // accepted, "x110" throws at its last digit.
        if (format[i] < '0' || format[i] > '9' || width > 10) throw std::invalid_argument("ByteHelper::ToHex: bad format");
        width = width * 10 + (format[i] - '0');
    }
    const char* digits;
    int base;
    switch (kind) {
        case 'x': digits = "0123456789abcdef", base = 16; break;
        case 'X': digits = "0123456789ABCDEF", base = 16; break;
        case 'd': case 'D': digits = "0123456789", base = 10; break;
        default: throw std::invalid_argument("ByteHelper::ToHex: bad format");
    }
    std::string out;
    out.reserve(size * static_cast<size_t>(width > 2 ? width : 2));
    for (size_t i = 0; i < size; ++i) {
        char buf[8];
        int n = 0;
        unsigned v = bytes[i];
        // Digits come out lowest first and are written back in reverse. The loop runs at least
        // once, so 0 still gives "0"; with "x2", 10 gives "a" and is padded to "0a".
        do {
            buf[n++] = digits[v % static_cast<unsigned>(base)];
            v /= static_cast<unsigned>(base);
        } while (v);
        for (int p = n; p < width; ++p) out += '0';
        while (n) out += buf[--n];
    }
    return out;
}

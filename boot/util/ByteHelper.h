#pragma once
// Byte formatting.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ByteHelper {
public:
    // Every byte formatted with `format`: "x2"/"X2" two lower/upper-case hexadecimal digits,
    // "x"/"X" without padding, "D"/"D3" decimal (optionally zero-padded). Other formats throw
    // std::invalid_argument.
    static std::string ToHex(const std::vector<uint8_t>& bytes, std::string_view format = "x2");
    static std::string ToHex(const uint8_t* bytes, size_t size, std::string_view format = "x2");
};

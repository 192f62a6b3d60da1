#pragma once
// Text helpers. Text is UTF-8 throughout (also the "default encoding" of ToBytes).
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class StringHelper {
public:
    static std::vector<uint8_t> ToBytes(std::string_view str);
    static std::vector<uint8_t> ToByteArray(std::string_view str) { return ToBytes(str); }
    static std::vector<uint8_t> ToUtf8(std::string_view str) { return ToBytes(str); }
    // Bytes from pairs of hexadecimal digits; throws std::invalid_argument on an odd number of
    // digits ("The binary key cannot have an odd number of digits: {0}") or a non-hex digit.
    static std::vector<uint8_t> HexToBytes(std::string_view hexString);

    // Composite formatting: "{0}", "{1}" ... placeholders ("{0,5}" pads to 5, "{0,-5}" pads on
    // the right; "{{" and "}}" are literal braces). Throws std::invalid_argument for a malformed
    // text or an index without argument.
    template <class... A>
    static std::string Fmt(std::string_view text, const A&... args) {
        return FormatList(text, {Text(args)...});
    }
    static std::string FormatList(std::string_view text, const std::vector<std::string>& args);

    // Each item's text followed by "," (the last one too).
    template <class List>
    static std::string ListToString(const List& list) {
        std::string out;
        for (const auto& item : list) {
            out += Text(item);
            out += ',';
        }
        return out;
    }
    template <class T>
    static std::string MessageToStr(const T& message) {
        return Text(message);
    }

    // The text of a value: strings as they are, bools "True"/"False", numbers in decimal
    // (shortest round-trip form for floating point).
    static std::string Text(std::string_view s) { return std::string(s); }
    static std::string Text(const std::string& s) { return s; }
    static std::string Text(const char* s) { return s ? s : ""; }
    static std::string Text(bool b) { return b ? "True" : "False"; }
    static std::string Text(char c) { return std::string(1, c); }
    static std::string Text(double d);
    static std::string Text(float f);
    template <class T>
        requires std::is_integral_v<T>
    static std::string Text(T v) {
        return std::to_string(v);
    }
    template <class T>
        requires std::is_enum_v<T>
    static std::string Text(T v) {
        return std::to_string(static_cast<std::underlying_type_t<T>>(v));
    }
};

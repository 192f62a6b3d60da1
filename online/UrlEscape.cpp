/*
 * Converts text to and from percent-encoding, one byte at a time. Body and Query share Encode and
 * differ only in the text they pass for a space.
 */
#include "online/UrlEscape.h"

namespace {

bool IsReservedByte(unsigned char c) {
    // Tests single bytes, so each byte of a multi-byte UTF-8 character is escaped: C3 A9 becomes
    // "%c3%a9".
    if (c < 0x20 || c > 0x7E) return true;
    static constexpr std::string_view kReserved = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";
    return kReserved.find(static_cast<char>(c)) != std::string_view::npos;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string UrlEscape::Encode(std::string_view s, std::string_view space) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(s.size() + s.size() / 4);
    for (char ch : s) {
        auto c = static_cast<unsigned char>(ch);
        if (c == ' ') {
            out += space;
        } else if (IsReservedByte(c)) {
            out += '%';
            // High four bits first: ":" is 0x3a, giving "3" and "a".
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

std::string UrlEscape::Decode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
            // "%3A" gives 3 * 16 + 10 = 58, which is ":". Both digit cases are accepted.
            out += static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

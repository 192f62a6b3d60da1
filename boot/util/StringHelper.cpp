/*
 * Converts text to bytes, hexadecimal digits to bytes, and values to text for composite
 * formatting. The Fmt template turns each argument into a string first, so FormatList only places
 * finished strings and pads them. Malformed input ends in std::invalid_argument, and no partial
 * result is returned.
 */
#include "boot/util/StringHelper.h"

#include <fmt/format.h>

#include <stdexcept>

namespace {

// Gives -1 for anything but a hexadecimal digit, which lets HexToBytes test both halves of a pair
// before it combines them.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

[[noreturn]] void BadFormat() { throw std::invalid_argument("Input string was not in a correct format."); }

}  // namespace

std::vector<uint8_t> StringHelper::ToBytes(std::string_view str) { return {str.begin(), str.end()}; }

std::vector<uint8_t> StringHelper::HexToBytes(std::string_view hexString) {
    if (hexString.size() % 2 != 0)
        throw std::invalid_argument("The binary key cannot have an odd number of digits: " + std::string(hexString));
    std::vector<uint8_t> out;
    out.reserve(hexString.size() / 2);
    for (size_t i = 0; i < hexString.size(); i += 2) {
        int hi = HexDigit(hexString[i]), lo = HexDigit(hexString[i + 1]);
        if (hi < 0 || lo < 0) throw std::invalid_argument("Not a hexadecimal digit in: " + std::string(hexString));
        // The first digit is the high half: "1F" gives 1 * 16 + 15 = 31.
        out.push_back(static_cast<uint8_t>(hi * 16 + lo));
    }
    return out;
}

std::string StringHelper::Text(double d) { return fmt::format("{}", d); }
std::string StringHelper::Text(float f) { return fmt::format("{}", f); }

std::string StringHelper::FormatList(std::string_view text, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(text.size() + 16 * args.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // A closing brace is legal here only when doubled, because the one that ends a placeholder
        // is consumed further down.
        if (c == '}') {
            if (i + 1 < text.size() && text[i + 1] == '}') {
                out += '}';
                ++i;
                continue;
            }
            BadFormat();
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        // {index[,alignment][:format]}
        size_t j = i + 1;
        size_t index = 0;
        bool any = false;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') {
            index = index * 10 + static_cast<size_t>(text[j] - '0');
            // Checked after each digit, so a long run of digits is refused before the index can
            // overflow.
            if (index > 1000000) BadFormat();
            any = true;
            ++j;
        }
        if (!any) BadFormat();
        long width = 0;
        bool left = false;
        if (j < text.size() && text[j] == ',') {
            ++j;
            if (j < text.size() && text[j] == '-') left = true, ++j;
            bool digits = false;
            while (j < text.size() && text[j] >= '0' && text[j] <= '9') {
                width = width * 10 + (text[j] - '0');
                if (width > 10000) BadFormat();
                digits = true;
                ++j;
            }
            if (!digits) BadFormat();
        }
        // A format part is skipped without effect: "{0:F2}" gives the same text as "{0}".
        if (j < text.size() && text[j] == ':')
            while (j < text.size() && text[j] != '}') ++j;
        if (j >= text.size() || text[j] != '}') BadFormat();
        if (index >= args.size()) throw std::invalid_argument("Index (zero based) must be less than the size of the argument list.");
        const std::string& a = args[index];
        // The width is a minimum and counts bytes. "{0,5}" with "abc" gets 2 spaces in front; a
        // longer argument is never cut.
        const size_t pad = static_cast<size_t>(width) > a.size() ? static_cast<size_t>(width) - a.size() : 0;
        if (!left) out.append(pad, ' ');
        out += a;
        if (left) out.append(pad, ' ');
        // Leaves i on the closing brace; the loop's own step then moves past it.
        i = j;
    }
    return out;
}

#pragma once
// The percent-encoding the API server and the log service expect: every byte below 0x20 or above
// 0x7E and each reserved character (@ & ; : < > = ? " ' / \ ! # % + $ , { } | ^ [ ] `) becomes
// "%" + two lower-case hexadecimal digits; the space is "%20" in a request body and "+" in a
// query value; every other byte stays.
#include <string>
#include <string_view>

class UrlEscape {
public:
    static std::string Body(std::string_view s) { return Encode(s, "%20"); }
    static std::string Query(std::string_view s) { return Encode(s, "+"); }
    // The reverse of either form ("+" read as a space); malformed escapes stay as they are.
    static std::string Decode(std::string_view s);

private:
    static std::string Encode(std::string_view s, std::string_view space);
};

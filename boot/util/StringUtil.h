#pragma once
// Joins texts through one shared builder. Main thread only.
#include <string>
#include <string_view>

class StringUtil {
public:
    static std::string Concat(std::string_view p1, std::string_view p2);
    static std::string Concat(std::string_view p1, std::string_view p2, std::string_view p3);
    static std::string Concat(std::string_view p1, std::string_view p2, std::string_view p3, std::string_view p4);

private:
    static std::string _sb;
};

#pragma once
// Plain lines to the engine log, unchanged.
#include <string_view>

class Log {
public:
    static void Infor(std::string_view s);
    static void Warning(std::string_view s);
    static void Error(std::string_view s);
};

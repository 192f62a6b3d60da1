#pragma once
// Framework log lines: "【QYX】【" + class + "】 【" + method + "】 " + text.
// Informational lines are written only when the stored switch "LOGSTATEKEY" is 1, read once per
// process; warnings and errors are always written.
#include <string>
#include <string_view>

#include "boot/TypeName.h"

class Logger {
public:
    static std::string Line(std::string_view className, std::string_view methodName, std::string_view s);
    static void Log(std::string_view className, std::string_view methodName, std::string_view s);
    static void Warning(std::string_view className, std::string_view methodName, std::string_view s);
    static void Error(std::string_view className, std::string_view methodName, std::string_view s);

    template <class T>
    static void Log(std::string_view methodName, std::string_view s) {
        Log(SimpleName<T>(), methodName, s);
    }
    template <class T>
    static void Warning(std::string_view methodName, std::string_view s) {
        Warning(SimpleName<T>(), methodName, s);
    }
    template <class T>
    static void Error(std::string_view methodName, std::string_view s) {
        Error(SimpleName<T>(), methodName, s);
    }

    // Whether informational lines are written (spelled as scripts know it).
    static bool Enabel();
    // -1 until first read, then 1 (enabled) or 0.
    static int level;

    template <class T>
    static std::string SimpleName() {
        std::string full = FullTypeName<T>();
        auto pos = full.rfind("::");
        return pos == std::string::npos ? full : full.substr(pos + 2);
    }
};

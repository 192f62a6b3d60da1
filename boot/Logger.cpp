/*
 * Tags lines with class and method and passes them to the engine log; only informational lines
 * depend on the stored switch.
 */
#include "boot/Logger.h"

#include "boot/LocalStorage.h"
#include "engine/core/Log.h"

int Logger::level = -1;

std::string Logger::Line(std::string_view className, std::string_view methodName, std::string_view s) {
    std::string line = "【QYX】【";
    line += className;
    line += "】 【";
    line += methodName;
    line += "】 ";
    line += s;
    return line;
}

bool Logger::Enabel() {
    // Any stored value but 1 is cached as 0. Later changes to the key go unnoticed unless level is
    // set back to -1.
    if (level == -1) level = LocalStorage::Instance().GetInt("LOGSTATEKEY") == 1 ? 1 : 0;
    return level == 1;
}

void Logger::Log(std::string_view className, std::string_view methodName, std::string_view s) {
    // Checked first, so a disabled line is never built.
    if (Enabel()) engine::Log::Info(Line(className, methodName, s));
}

void Logger::Warning(std::string_view className, std::string_view methodName, std::string_view s) {
    engine::Log::Warning(Line(className, methodName, s));
}

void Logger::Error(std::string_view className, std::string_view methodName, std::string_view s) {
    engine::Log::Error(Line(className, methodName, s));
}

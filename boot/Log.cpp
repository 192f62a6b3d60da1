/*
 * Forwards each line to the engine log at the matching level.
 */
#include "boot/Log.h"

#include "engine/core/Log.h"

void Log::Infor(std::string_view s) { engine::Log::Info(s); }
void Log::Warning(std::string_view s) { engine::Log::Warning(s); }
void Log::Error(std::string_view s) { engine::Log::Error(s); }

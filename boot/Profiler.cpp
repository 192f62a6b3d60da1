/*
 * Measures elapsed milliseconds between Begin and End calls that share an action and name. A
 * repeated Begin restarts the sample, while a repeated End measures from the same start.
 */
#include "boot/Profiler.h"

#include "boot/Logger.h"
#include "boot/TimeEx.h"
#include "boot/util/StringHelper.h"

void Profiler::Begin(const std::string& action, const std::string& name) { samples[Key(action, name)] = TimeEx::NowMs(); }

int64_t Profiler::End(const std::string& action, const std::string& name) {
    const int64_t now = TimeEx::NowMs();
    auto it = samples.find(Key(action, name));
    const int64_t elapsed = it == samples.end() ? now : now - it->second;
    Logger::Log<Profiler>("Sample", StringHelper::Fmt("Data: [{0}] [{1}] {2}", action, elapsed, name));
    return elapsed;
}

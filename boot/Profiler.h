#pragma once
// Timing samples in milliseconds. Begin records the start under action + "_" + name; End gives
// the elapsed time, logs "Data: [action] [elapsed] name" (method tag "Sample") and keeps the
// entry. Main thread only.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "boot/Singleton.h"

class Profiler : public Singleton<Profiler> {
public:
    void Begin(const std::string& action, const std::string& name);
    // Now minus the recorded start; now itself when nothing was recorded.
    int64_t End(const std::string& action, const std::string& name);
    static std::string Key(const std::string& action, const std::string& name) { return action + "_" + name; }

private:
    std::unordered_map<std::string, int64_t> samples;
};

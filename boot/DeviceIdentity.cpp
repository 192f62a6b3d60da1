/*
 * Derives the device identifier once and caches it for the process, trying two system files, then
 * a saved file, then a new random id that it saves.
 */
#include "boot/DeviceIdentity.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/net/Md5.h"

namespace {

// A missing file and an empty first line both give "", which sends the caller to its next source.
std::string ReadFirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    if (in) std::getline(in, line);
    return line;
}

std::string Generate() {
    std::random_device rd;
    std::ostringstream ss;
    for (int i = 0; i < 4; ++i) ss << std::hex << rd();
    return ss.str();
}

}  // namespace

std::string DeviceIdentity::UniqueIdentifier() {
    static std::string cached;
    if (!cached.empty()) return cached;
    std::string machine = ReadFirstLine("/etc/machine-id");
    if (machine.empty()) machine = ReadFirstLine("/var/lib/dbus/machine-id");
    if (machine.empty()) {
        const std::string& data = engine::Application::PersistentDataPath();
        const std::string file = (data.empty() ? std::string(".") : data) + "/device_id";
        machine = ReadFirstLine(file);
        if (machine.empty()) {
            machine = Generate();
            std::error_code ec;
            // Passing ec avoids an exception, so an identifier is still returned when the folder
            // cannot be created.
            std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
            std::ofstream(file) << machine << "\n";
        }
    }
    cached = engine::Md5::Hex("sprout-device:" + machine);
    return cached;
}

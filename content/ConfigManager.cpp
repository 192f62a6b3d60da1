/*
 * Serves configuration texts from an update folder in the persistent data or, when it has no such
 * file, from the packaged folder. Read settles the path, answers from its cache when it can, and
 * otherwise starts an update check before reading the file. The check launches a download that
 * runs on by itself and replaces the file in the update folder, without touching the cached texts.
 */
#include "content/ConfigManager.h"

#include <filesystem>
#include <fstream>

#include "boot/Platform.h"
#include "boot/util/StringHelper.h"
#include "content/ApiServer.h"
#include "content/WebRequestAsync.h"
#include "engine/core/Application.h"
#include "engine/core/PathRules.h"

namespace {

// Writes beside the target, then renames over it: an earlier copy survives a failed write.
bool WriteReplacing(const std::string& path, const std::string& text) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    const std::string temp = path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        // The flush brings buffered write errors out here, before the rename; a failed open ends
        // here too.
        if (!out) {
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    // The inner scope has closed the stream by now, so the complete text is in the file being
    // renamed.
    std::filesystem::rename(temp, path, ec);
    if (ec) std::filesystem::remove(temp, ec);
    return !ec;
}

size_t CharCount(const std::string& s) {
    size_t n = 0;
    // Skips UTF-8 continuation bytes (binary 10xxxxxx): "é" is C3 A9, and only C3 counts, giving
    // 1.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// The parameters are taken by value because the coroutine can outlive the strings of the
// CheckUpdate call that started it.
engine::Task<void> DownloadUpdate(std::string fileName, std::string uri, std::string target) {
    auto download = WebRequestAsync::Get(uri);
    std::optional<WebResponse> body = co_await std::move(download);
    if (!body) co_return;
    if (!WriteReplacing(target, body->Text())) {
        Logger::Error<ConfigManager>("CheckUpdate", "could not write " + target);
        co_return;
    }
    Logger::Log<ConfigManager>("CheckUpdate", StringHelper::Fmt("Update Cfg: {0}, Size: {1}, Path: {2}", fileName, CharCount(body->Text()), target));
}

}  // namespace

std::string ConfigManager::ConfigUpdatePath() const { return engine::Application::PersistentDataPath() + "/Config/"; }
std::string ConfigManager::ConfigStreamingAssetsPath() const { return engine::Application::AssetsPath() + "/Config/"; }

std::string ConfigManager::GetConfigUpdatePath(const std::string& fileName) const {
    // A refused name gives an empty path, on which CheckUpdate stops before any download.
    auto clean = engine::CleanRelativePath(fileName);
    return clean ? ConfigUpdatePath() + *clean : "";
}

std::string ConfigManager::GetConfigUri(const std::string& name, const std::string& ext, bool streamingAssets) const {
    auto clean = engine::CleanRelativePath(name + ext);
    if (!clean) {
        Logger::Error<ConfigManager>("GetConfigUri", "refused configuration name: " + name + ext);
        return "";
    }
    if (!streamingAssets) {
        const std::string update = ConfigUpdatePath() + *clean;
        std::error_code ec;
        // With the error code, a file that cannot be examined counts as absent instead of
        // throwing, and the packaged path is used.
        if (std::filesystem::is_regular_file(update, ec)) return update;
    }
    return ConfigStreamingAssetsPath() + *clean;
}

std::string ConfigManager::GetRemoteConfigUri(const std::string& fileName) const {
    return ApiServer::CDN("Config/" + fileName, CDNRefreshTime);
}

std::string ConfigManager::Read(const std::string& name, const std::string& ext, bool streamingAssets) {
    const std::string path = GetConfigUri(name, ext, streamingAssets);
    if (path.empty()) return "";
    // The key is the full path, so the update copy and the packaged copy of one name are held
    // apart. A hit also skips the update check.
    if (auto it = configs.find(path); it != configs.end()) return it->second;
    // The path is already settled, so a file this download adds does not redirect the current
    // read.
    CheckUpdate(name + ext);
    std::string text = Platform::ReadFile(path);
    configs[path] = text;
    return text;
}

void ConfigManager::CheckUpdate(const std::string& fileName) {
    std::error_code ec;
    std::filesystem::create_directories(ConfigUpdatePath(), ec);
    const std::string target = GetConfigUpdatePath(fileName);
    if (target.empty()) return;
    const std::string uri = GetRemoteConfigUri(fileName);
    if (uri.empty()) return;  // no region chosen yet
    DownloadUpdate(fileName, uri, target);  // runs on; its result is saved for the next start
}

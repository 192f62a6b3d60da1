/*
 * Turns inotify events on the assets folder into reloads of running content. The constructor opens
 * the descriptor and watches the folder tree; Poll drains the queue, maps watch descriptors back
 * to relative paths through dirs_ and hands each changed path to Changed. Changed either calls the
 * scene callback or swaps a script's text and reloads the components that run it. If inotify
 * cannot start, fd_ stays negative and Poll does nothing.
 */
#include "app/sprout/LiveReload.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/assets/AssetFolder.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/ErrorOverlay.h"
#include "script/FwLuaRun.h"

namespace sprout {
namespace {
// IN_CREATE matters for new folders alone; a new file counts once it is closed after writing or
// renamed into place.
constexpr uint32_t kLiveReloadMask = IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE;
}

LiveReload::LiveReload(engine::AssetFolder& folder, std::string scenePath, std::function<void()> reloadScene)
    : folder_(folder), scenePath_(std::move(scenePath)), reloadScene_(std::move(reloadScene)) {
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) {
        engine::Log::Warning(std::string("watch: cannot watch for changes: ") + std::strerror(errno));
        return;
    }
    WatchTree("");
    engine::Log::Info("watch: watching " + std::to_string(dirs_.size()) + " folders under " + folder_.Root());
}

LiveReload::~LiveReload() {
    if (fd_ >= 0) close(fd_);
}

// inotify does not descend into subfolders, so each gets its own watch. Adding a folder that is
// already watched returns the same descriptor, so a moved folder just gets its new path.
void LiveReload::WatchTree(const std::string& relativeDir) {
    namespace fs = std::filesystem;
    std::string full = folder_.Root() + (relativeDir.empty() ? "" : "/" + relativeDir);
    int wd = inotify_add_watch(fd_, full.c_str(), kLiveReloadMask);
    if (wd < 0) {
        engine::Log::Warning("watch: cannot watch " + full + ": " + std::strerror(errno));
        return;
    }
    dirs_[wd] = relativeDir;
    std::error_code ec;
    for (fs::directory_iterator it(full, ec), end; !ec && it != end; it.increment(ec)) {
        // Links are skipped, so a link cycle cannot recurse forever.
        if (!it->is_directory(ec) || it->is_symlink(ec)) continue;
        std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        WatchTree(relativeDir.empty() ? name : relativeDir + "/" + name);
    }
}

void LiveReload::Poll() {
    if (fd_ < 0) return;
    // A set, so a file saved twice between polls is applied once.
    std::set<std::string> changed;
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        ssize_t n = read(fd_, buffer, sizeof buffer);
        if (n <= 0) break;
        for (ssize_t i = 0; i + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
            auto* e = reinterpret_cast<inotify_event*>(buffer + i);
            // Advancing here lets each `continue` below reach the next record.
            i += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            if (i > n) break;
            auto dir = dirs_.find(e->wd);
            if (dir == dirs_.end() || e->len == 0) continue;
            std::string name(e->name, strnlen(e->name, e->len));
            if (name.empty() || name[0] == '.') continue;  // editors' temporary files
            std::string path = dir->second.empty() ? name : dir->second + "/" + name;
            if (e->mask & IN_ISDIR) {
                if (e->mask & (IN_CREATE | IN_MOVED_TO)) WatchTree(path);
                continue;
            }
            if (e->mask & (IN_CLOSE_WRITE | IN_MOVED_TO)) changed.insert(path);
        }
    }
    for (const auto& path : changed) Changed(path);
}

void LiveReload::Changed(const std::string& path) {
    if (path == scenePath_) {
        engine::Log::Info("watch: " + path + " changed; reloading the scene");
        if (auto* overlay = engine::ErrorOverlay::Current()) overlay->Hide();
        ++scenesReloaded_;
        if (reloadScene_) reloadScene_();
        return;
    }
    if (!engine::EndsWith(path, ".lua")) return;
    auto* asset = dynamic_cast<engine::TextAsset*>(folder_.Cached(path));
    if (!asset) return;  // nothing runs it yet
    std::string error;
    auto text = folder_.ReadFile(path, &error);
    if (!text) {
        engine::Log::Warning("watch: cannot read " + path + ": " + error);
        return;
    }
    // Saving a file without changing its text must not restart its scripts.
    if (*text == asset->GetText()) return;
    asset->SetText(std::move(*text));
    engine::Log::Info("watch: " + path + " changed");
    if (auto* overlay = engine::ErrorOverlay::Current()) overlay->Hide();
    // Collected first and reloaded afterwards: a reload runs script code that may destroy nodes,
    // hence the check of each Ref below.
    std::vector<engine::Ref<FwLuaRun>> users;
    engine::World::Get().Scenes().ForEachRoot([&](engine::Node* root) {
        std::vector<FwLuaRun*> found;
        root->GetComponentsInChildren<FwLuaRun>(found, true);
        for (FwLuaRun* run : found)
            if (run->UsesScript(asset)) users.emplace_back(run);
    });
    for (auto& run : users)
        if (FwLuaRun* r = run.Get()) {
            r->Reload();
            // Counts components, not files: one script run by three components adds 3.
            ++scriptsReloaded_;
        }
}

}  // namespace sprout

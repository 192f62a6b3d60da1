#pragma once
// `sprout --watch`: watches the loose files of the assets folder with inotify and, between
// frames, puts changes into effect: a changed Lua script that an asset handle already holds
// gets its new text and every FwLuaRun that runs it reloads (FwLuaRun::Reload); a change of
// the scene file that was opened first reloads the scene. Scripts inside bundles are not
// watched.
#include <functional>
#include <set>
#include <string>
#include <unordered_map>

namespace engine {
class AssetFolder;
}

namespace sprout {

class LiveReload {
public:
    LiveReload(engine::AssetFolder& folder, std::string scenePath, std::function<void()> reloadScene);
    ~LiveReload();
    LiveReload(const LiveReload&) = delete;
    LiveReload& operator=(const LiveReload&) = delete;

    bool IsWatching() const { return fd_ >= 0; }
    // The scene file whose change reloads the scene ("" for none: a scene from a bundle).
    void SetScenePath(std::string path) { scenePath_ = std::move(path); }
    // Reads what changed since the last call (never blocks) and applies it.
    void Poll();
    // Applies a change of one file (a path relative to the assets folder).
    void Changed(const std::string& relativePath);
    int ScriptsReloaded() const { return scriptsReloaded_; }
    int ScenesReloaded() const { return scenesReloaded_; }

private:
    void WatchTree(const std::string& relativeDir);
    engine::AssetFolder& folder_;
    std::string scenePath_;
    std::function<void()> reloadScene_;
    int fd_ = -1;
    std::unordered_map<int, std::string> dirs_;  // watch descriptor -> folder relative to the root
    int scriptsReloaded_ = 0;
    int scenesReloaded_ = 0;
};

}  // namespace sprout

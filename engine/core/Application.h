#pragma once
// Process-wide facts about the running application, set by the executable at start-up.
#include <string>

namespace engine {

class Application {
public:
    // The persistent data folder (writable, survives restarts).
    static const std::string& PersistentDataPath();
    static void SetPersistentDataPath(std::string path);
    // The packaged read-only assets folder.
    static const std::string& AssetsPath();
    static void SetAssetsPath(std::string path);
    // The application's version text and the platform it runs on ("PC" on desktop builds).
    static const std::string& Version();
    static void SetVersion(std::string version);
    static bool IsEditor() { return false; }
};

}  // namespace engine

/*
 * Keeps the paths and version text in one struct built on first use, so a getter called before any
 * setter gives the defaults. Getters return references into it, so a later set changes what an
 * earlier reference reads.
 */
#include "engine/core/Application.h"

namespace engine {
namespace {
struct Facts {
    std::string persistent = ".";
    std::string assets = ".";
    std::string version = "1.0.0";
};
Facts& F() {
    static Facts f;
    return f;
}
}  // namespace

const std::string& Application::PersistentDataPath() { return F().persistent; }
void Application::SetPersistentDataPath(std::string path) { F().persistent = std::move(path); }
const std::string& Application::AssetsPath() { return F().assets; }
void Application::SetAssetsPath(std::string path) { F().assets = std::move(path); }
const std::string& Application::Version() { return F().version; }
void Application::SetVersion(std::string version) { F().version = std::move(version); }

}  // namespace engine

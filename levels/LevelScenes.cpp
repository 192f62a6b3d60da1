/*
 * Passes scene requests on to two delegates held for the whole program, one taking a build index
 * and one for the current scene. Installing a delegate replaces the earlier one, and it has to
 * happen before the first request.
 */
#include "levels/LevelScenes.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"

namespace {
// A function-local static is built on first use, so installing a loader does not depend on the
// initialisation order of other files.
engine::Delegate<int>& LevelScenesLoader() {
    static engine::Delegate<int> d;
    return d;
}
engine::Delegate<>& LevelScenesReloader() {
    static engine::Delegate<> d;
    return d;
}
}  // namespace

void LevelScenes::SetLoader(engine::Delegate<int> loader) { LevelScenesLoader() = std::move(loader); }
void LevelScenes::SetReloader(engine::Delegate<> reloader) { LevelScenesReloader() = std::move(reloader); }

void LevelScenes::LoadScene(int buildIndex) {
    // Called through a copy, so a loader that installs another one while running does not replace
    // itself mid-call.
    auto loader = LevelScenesLoader();
    if (!loader) {
        engine::Log::Error("LevelScenes: no scene loader for build index " + std::to_string(buildIndex));
        return;
    }
    loader(buildIndex);
}

void LevelScenes::ReloadCurrent() {
    auto reloader = LevelScenesReloader();
    if (!reloader) {
        engine::Log::Error("LevelScenes: no reloader for the current scene");
        return;
    }
    reloader();
}

void LevelScenes::ResetForTests() {
    LevelScenesLoader() = {};
    LevelScenesReloader() = {};
}

void LevelScenes::Reflect(engine::TypeBuilder<LevelScenes>& t) {
    t.Base<engine::Object>()
        .StaticMethod("SetLoader", &LevelScenes::SetLoader)
        .StaticMethod("SetReloader", &LevelScenes::SetReloader)
        .StaticMethod("LoadScene", &LevelScenes::LoadScene)
        .StaticMethod("ReloadCurrent", &LevelScenes::ReloadCurrent);
}

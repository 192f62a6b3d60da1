// Scene and template text from content must never crash the loader.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/SceneLoader.h"
#include "engine/reflect/TypeRegistry.h"

// Reads the same bytes first as a scene, then as a template, and puts whatever loads into the
// world so that building the objects is exercised too. Types are registered once per process,
// while the world is reset after each input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = [] {
        engine::Log::ClearSinks();
        engine::RegisterCoreTypes(engine::TypeRegistry::Get());
        return true;
    }();
    (void)once;
    // The view does not copy the bytes and has no terminating zero, so the loader has to respect
    // its length.
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::SceneLoader loader;
    if (auto scene = loader.LoadScene(text, "fuzz.scene.json")) engine::World::Get().Scenes().Add(std::move(scene));
    auto tpl = loader.LoadTemplate(text, "fuzz.prefab.json");
    if (tpl) tpl->Instantiate();
    engine::World::Reset();
    return 0;
}

/*
 * Keeps a scene as text and parses it only in Build, so one asset can produce many scenes.
 */
#include "engine/assets/SceneAsset.h"

#include "engine/reflect/SceneLoader.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

SceneAsset::SceneAsset(std::string name, std::string fileName, std::string text)
    : fileName_(std::move(fileName)), text_(std::move(text)) {
    SetName(std::move(name));
}

// Each call uses its own loader and leaves the stored text unchanged, so it can be repeated.
std::unique_ptr<Scene> SceneAsset::Build(AssetResolver* resolver) const {
    SceneLoader loader(resolver);
    return loader.LoadScene(text_, fileName_);
}

void SceneAsset::Reflect(TypeBuilder<SceneAsset>& t) {
    t.Base<Object>().Property("text", [](SceneAsset* s) { return s->GetText(); });
}

}  // namespace engine

#pragma once
// A scene file (*.scene.json) as an asset: its text, built into a Scene on request. References
// to assets are resolved when the scene is built, through the resolver given then (the bundle
// the scene came from resolves its own assets and hands references to other bundles on).
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {

template <class T>
class TypeBuilder;
class AssetResolver;

class SceneAsset : public Object {
    SPROUT_OBJECT(SceneAsset, Object)
public:
    SceneAsset() = default;
    SceneAsset(std::string name, std::string fileName, std::string text);
    const std::string& GetText() const { return text_; }
    const std::string& GetFileName() const { return fileName_; }
    // A new scene, not yet added to the scene manager; nullptr when the text is not a scene.
    std::unique_ptr<Scene> Build(AssetResolver* resolver) const;
    static void Reflect(TypeBuilder<SceneAsset>& t);

private:
    std::string fileName_;
    std::string text_;
};

}  // namespace engine

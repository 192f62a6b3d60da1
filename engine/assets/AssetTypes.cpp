/*
 * Adds the text, template, scene and bundle classes to the registry passed in; the caller owns
 * that registry.
 */
#include "engine/assets/AssetTypes.h"

#include "engine/assets/Bundle.h"
#include "engine/assets/SceneAsset.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void RegisterAssetTypes(TypeRegistry& r) {
    r.Register<TextAsset>();
    r.Register<TemplateAsset>();
    r.Register<SceneAsset>();
    r.Register<Bundle>();
}

}  // namespace engine

/*
 * Registers the asset's base type and two listing methods with the reflection system; each call
 * builds a fresh vector of names, and an asset without data yields an empty one instead of
 * dereferencing null.
 */
#include "engine/skeletal/SkeletonAsset.h"

#include "engine/reflect/TypeRegistry.h"

namespace engine::skeletal {

void SkeletonAsset::Reflect(TypeBuilder<SkeletonAsset>& t) {
    t.Base<Object>()
        .Method("GetAnimationNames", [](SkeletonAsset* a) {
            std::vector<std::string> names;
            if (a->data_)
                for (const auto& anim : a->data_->animations) names.push_back(anim->name);
            return names;
        })
        .Method("GetSkinNames", [](SkeletonAsset* a) {
            std::vector<std::string> names;
            if (a->data_)
                for (const auto& s : a->data_->skins) names.push_back(s->Name());
            return names;
        });
}

}  // namespace engine::skeletal

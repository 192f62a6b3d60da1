/*
 * Makes skeletal animation known to the engine by registering its reflected types and a loader
 * that turns ".skel.json" bytes into a SkeletonAsset. Hooking the system into a world is a
 * separate step.
 */
#include "engine/skeletal/SkeletalTypes.h"

#include "engine/assets/AssetFactory.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/skeletal/SkelState.h"
#include "engine/skeletal/SkeletalSystem.h"
#include "engine/skeletal/SkeletonAsset.h"
#include "engine/skeletal/SkeletonImage.h"
#include "engine/skeletal/SkeletonLoader.h"
#include "engine/skeletal/SkeletonSprite.h"

namespace engine::skeletal {

void RegisterSkeletalTypes(TypeRegistry& r) {
    // SkeletonAsset stands for the whole group: once it is known, all five registrations are
    // skipped. The loader below is registered on every call.
    if (!TypeOf<SkeletonAsset>()) {
        r.Register<SkeletonAsset>();
        r.Register<TrackEntry>();
        r.Register<SkelState>();
        r.Register<SkeletonSprite>();
        r.Register<SkeletonImage>();
    }
    AssetFactory::Register(".skel.json", [](const std::string& name, const std::string& entry, std::string bytes,
                                            AssetResolver* resolver, std::string& error) -> std::shared_ptr<Object> {
        auto data = SkeletonLoader::Load(bytes, entry, resolver, error);
        if (!data) return nullptr;
        // A name found in the data wins there, while the asset itself takes the requested name.
        if (data->name.empty()) data->name = name;
        auto asset = std::make_shared<SkeletonAsset>(std::move(data));
        asset->SetName(name);
        return asset;
    });
}

void InstallSkeletal(World& world) { SkeletalSystem::Install(world); }

}  // namespace engine::skeletal

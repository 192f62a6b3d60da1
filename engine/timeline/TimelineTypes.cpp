/*
 * Makes the timeline classes known to the type registry, hooks the file extension up to the asset
 * factory and installs the frame system.
 */
#include "engine/timeline/TimelineTypes.h"

#include "engine/assets/AssetFactory.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/timeline/AnimationClipAsset.h"
#include "engine/timeline/ClipAsset.h"
#include "engine/timeline/SignalMarker.h"
#include "engine/timeline/TimelineAsset.h"
#include "engine/timeline/TimelineMarker.h"
#include "engine/timeline/TimelinePlayer.h"
#include "engine/timeline/TimelineSystem.h"

namespace engine {

void RegisterTimelineTypes(TypeRegistry& r) {
    // TimelinePlayer is registered last among the types, so finding it means the earlier ones are
    // in place too.
    if (r.Find("TimelinePlayer")) return;  // registering again would bump the registry's version
    if (!r.Find("TimelineWrap")) r.Enum("TimelineWrap", {{"None", 0}, {"Hold", 1}, {"Loop", 2}});
    if (!r.Find("TimelinePlayState")) r.Enum("TimelinePlayState", {{"Paused", 0}, {"Playing", 1}});
    r.Register<ClipAsset>();
    r.Register<AnimationClipAsset>();
    r.Register<TimelineMarker>();
    r.Register<SignalMarker>();
    r.Register<TimelineAsset>();
    r.Register<TimelinePlayer>();
    AssetFactory::Register(".timeline.json", [](const std::string& name, const std::string& entry, std::string bytes,
                                                AssetResolver* resolver, std::string& error) -> std::shared_ptr<Object> {
        auto asset = TimelineAsset::FromJson(bytes, entry, resolver, &error);
        // Replaces the name the file gave, so the asset answers to the name the factory passed in.
        // On failure the null asset is returned and `error` has been handed to FromJson.
        if (asset) asset->SetName(name);
        return asset;
    });
}

void InstallTimeline(World& world) { TimelineSystem::Install(world); }

}  // namespace engine

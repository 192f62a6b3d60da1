// Timeline files from content must never crash the reader, and whatever it accepts must play
// (a few frames of a player with every track bound to nodes that exist) without a fault.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/anim/AnimTypes.h"
#include "engine/core/Clock.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/timeline/TimelineAsset.h"
#include "engine/timeline/TimelinePlayer.h"
#include "engine/timeline/TimelineTypes.h"

// Reads the bytes as a timeline and plays an accepted one in a small world for eight frames. The
// world gets its clock, animation and timeline support anew for each accepted input, since the
// reset at the end clears it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = [] {
        engine::Log::ClearSinks();
        auto& r = engine::TypeRegistry::Get();
        engine::RegisterCoreTypes(r);
        engine::RegisterAnimTypes(r);
        engine::RegisterTimelineTypes(r);
        return true;
    }();
    (void)once;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto asset = engine::TimelineAsset::FromJson(text, "fuzz.timeline.json", nullptr, nullptr);
    if (!asset) return 0;
    // Each frame advances 0.25 s, so the eight frames below cover 2 s.
    engine::World::Get().SetClock(std::make_unique<engine::VirtualClock>(0.25));
    engine::InstallAnimation(engine::World::Get());
    engine::InstallTimeline(engine::World::Get());
    auto scene = std::make_unique<engine::Scene>("Fuzz");
    engine::Node* root = scene->AddRoot(engine::Node::CreateDetached("Root"));
    engine::World::Get().Scenes().Add(std::move(scene));
    auto* player = root->AddComponent<engine::TimelinePlayer>();
    // A node is made only when the name does not resolve yet, so tracks with the same binding can
    // share one. This comes before Play, so the targets are there when playing starts.
    for (const auto& t : asset->Tracks())
        if (!t.binding.empty() && !player->ResolveBinding(t)) engine::Node::Create(t.binding, root->GetTransform());
    // Looping takes timelines shorter than the 2 s past their end and back to the start.
    player->wrapMode = engine::TimelineWrap::Loop;
    player->SetAssetOwned(asset);
    player->Play();
    for (int i = 0; i < 8; ++i) engine::World::Get().Frame();
    player->Stop();
    engine::World::Reset();
    return 0;
}

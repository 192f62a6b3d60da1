// Skeleton files from content must never crash the loader, and whatever it accepts must pose,
// animate and draw without reaching outside itself.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/skeletal/SkelState.h"
#include "engine/skeletal/Skeleton.h"
#include "engine/skeletal/SkeletonLoader.h"
#include "engine/skeletal/SkeletonMesh.h"

// Loads the bytes as a skeleton and, if they are accepted, plays every animation on it, posing and
// building the mesh after each step. Skins are set one after another, so the last one stays on
// while the animations run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = [] {
        engine::Log::ClearSinks();
        return true;
    }();
    (void)once;
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto skel = engine::skeletal::SkeletonLoader::Load(text, "fuzz.skel.json", nullptr, error);
    if (!skel) return 0;
    engine::skeletal::Skeleton sk(skel);
    engine::skeletal::SkelState state(skel);
    engine::skeletal::SkeletonMesh mesh;
    for (const auto& skin : skel->skins) sk.SetSkin(skin.get());
    for (const auto& a : skel->animations) {
        state.SetAnimation(0, a.get(), true);
        state.AddAnimation(1, a.get(), false, 0.1f);
        // Four steps of 0.3 s make 1.2 s per animation, enough to pass the 0.1 s delay on track 1.
        // Neither track is cleared between animations, so each one also takes over from the one
        // before.
        for (int i = 0; i < 4; ++i) {
            state.Update(0.3f);
            state.Apply(sk);
            sk.UpdateWorldTransform();
            mesh.Build(sk, engine::Color::White());
        }
    }
    return 0;
}

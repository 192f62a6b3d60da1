#pragma once
// Scene loading and frame stepping for test fixtures on a virtual clock: one place for the steps
// every fixture takes, so each fixture keeps only its own set-up.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/reflect/SceneLoader.h"

namespace test_support {

// Loads a scene from JSON text into the world and brings it to life; returns its first root.
// A scene that does not load, or loads with errors, fails the test's expectations.
inline engine::Node* LoadTestScene(const std::string& json, engine::AssetResolver* assets, engine::LoadMode mode,
                                   const std::string& file = "test.scene.json") {
    engine::SceneLoader loader(assets);
    auto scene = loader.LoadScene(json, file);
    EXPECT_TRUE(scene) << "scene did not load";
    if (!scene) return nullptr;
    EXPECT_EQ(loader.ErrorCount(), 0);
    engine::Scene* s = engine::World::Get().Scenes().Add(std::move(scene), mode);
    return s->Roots().empty() ? nullptr : s->Roots().front().get();
}

// Runs `n` frames.
inline void StepFrames(int n) {
    for (int i = 0; i < n; ++i) engine::World::Get().Frame();
}

// Runs frames until `seconds` of game time have passed since the world started.
inline void StepUntil(double seconds) {
    while (engine::Time::time() + 1e-9 < seconds) engine::World::Get().Frame();
}

}  // namespace test_support

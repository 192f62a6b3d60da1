/*
 * Rebuilds the global engine world for a test, then steps it on the calling thread until a
 * condition holds or a frame count is reached.
 */
#include "tests/support/TestLoop.h"

#include <chrono>

#include "engine/async/MainThread.h"
#include "engine/async/MainThreadSystem.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"

namespace test_support {

void ResetWorld() {
    engine::HttpClient::Get().CancelAll();
    engine::World::Reset();
    engine::MainThread::ResetForTests();
    auto& world = engine::World::Get();
    world.SetClock(std::make_unique<engine::VirtualClock>(1.0 / 60.0));
    engine::MainThreadSystem::Install(world);
    engine::HttpClient::Install(world);
}

bool RunFrames(const std::function<bool()>& done, double maxSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    // If `done` is already true, no frame runs; the deadline is checked only between frames, so a
    // slow frame can overrun it.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        engine::World::Get().Frame();
        // Checked again so the frame that meets the condition skips the network wait.
        if (done()) break;
        engine::HttpClient::Get().Wait(2);
    }
    return true;
}

void RunFrameCount(int frames) {
    for (int i = 0; i < frames; ++i) engine::World::Get().Frame();
}

}  // namespace test_support

#pragma once
// Runs MainThread::Drain in the frame's main-thread-queue phase (DESIGN §6: after the frame ticks,
// before tweens and animation). The executable installs it once per World.
#include "engine/core/World.h"

namespace engine {

class MainThreadSystem : public FrameSystem {
public:
    // Adds the process-wide instance to `world` for FramePhase::MainQueue (once per world).
    static void Install(World& world);
    void RunPhase(FramePhase phase) override;
};

}  // namespace engine

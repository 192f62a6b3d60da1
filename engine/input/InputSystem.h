#pragma once
// Turns platform events into the frame's input state, in the Platform phase of the frame.
#include "engine/core/World.h"

namespace engine {

class InputReplay;

class InputSystem : public FrameSystem {
public:
    // pumpPlatform: read the platform's events each frame (off in tests that only inject).
    explicit InputSystem(bool pumpPlatform = true) : pump_(pumpPlatform) {}
    void Install(World& world);
    void Uninstall(World& world);
    // A replay whose due events are injected before the state is built (not owned).
    void SetReplay(InputReplay* replay) { replay_ = replay; }
    void RunPhase(FramePhase phase) override;

private:
    bool pump_;
    InputReplay* replay_ = nullptr;
};

}  // namespace engine

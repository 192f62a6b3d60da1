/*
 * Gathers a frame's input in a fixed order: pumped platform events, then due replay events, then
 * the BeginFrame that applies them.
 */
#include "engine/input/InputSystem.h"

#include "engine/input/Input.h"
#include "engine/input/InputReplay.h"
#include "engine/platform/Platform.h"

namespace engine {

void InputSystem::Install(World& world) { world.AddSystem(FramePhase::Platform, this); }

void InputSystem::Uninstall(World& world) { world.RemoveSystem(this); }

void InputSystem::RunPhase(FramePhase phase) {
    if (phase != FramePhase::Platform) return;
    InputState& state = Input::State();
    if (pump_) {
        Platform& p = Platform::Get();
        p.PumpEvents();
        state.Queue(p.Events());
    }
    // Must precede BeginFrame, or due events would arrive a frame late.
    if (replay_) replay_->InjectDue(state);
    state.BeginFrame();
}

}  // namespace engine

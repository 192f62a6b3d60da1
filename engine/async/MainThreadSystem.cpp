/*
 * Drains the main-thread queue whenever a World it is installed in runs its MainQueue phase.
 */
#include "engine/async/MainThreadSystem.h"

#include "engine/async/MainThread.h"

namespace engine {

void MainThreadSystem::Install(World& world) {
    static MainThreadSystem instance;
    // Removing first lets Install be repeated for one world without registering the instance
    // twice.
    world.RemoveSystem(&instance);
    world.AddSystem(FramePhase::MainQueue, &instance);
}

void MainThreadSystem::RunPhase(FramePhase phase) {
    if (phase == FramePhase::MainQueue) MainThread::Drain();
}

}  // namespace engine

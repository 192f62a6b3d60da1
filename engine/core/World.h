#pragma once
// The running game: scenes, time, the component tick lists, engine systems and the frame.
//
// One frame, in order: platform events -> input state; time advance; physics steps
// (OnFixedTick, then FixedStep systems); input dispatch; first runs (OnStart) of new
// components, then frame ticks (OnTick); main-thread queue; animation systems (tweens,
// animation, timeline); late ticks (OnLateTick); render; end-of-frame destruction.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {

enum class FramePhase { Platform, FixedStep, Input, MainQueue, Animation, Render, EndOfFrame };

// Named places in the animation phase, in the order they run, so the order never depends on
// which system was installed or first used first. A system of that phase installs into its
// slot; one installed without a slot runs after the timelines and before audio.
enum class AnimationSlot : int { Tweens = 100, ClipAnimation = 200, Skeletal = 300, Timeline = 400, Unslotted = 500, Audio = 900 };

// An engine subsystem that runs in one or more phases of the frame.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void RunPhase(FramePhase phase) = 0;
};

class World {
public:
    static World& Get();
    // Destroys everything and starts a fresh world (tests, and the end of the process).
    static void Reset();

    SceneManager& Scenes() { return scenes_; }
    TimeState& GetTime() { return time_; }
    Clock& GetClock() { return *clock_; }
    void SetClock(std::unique_ptr<Clock> clock);

    // Runs one frame.
    void Frame();
    // Systems run in the phases they are added for, by `order` and then in the order added.
    // Without an order, an animation-phase system takes AnimationSlot::Unslotted and any other 0.
    void AddSystem(FramePhase phase, FrameSystem* system, int order = kPhaseDefaultOrder);
    // Installs into a named place of the animation phase.
    void AddSystem(FrameSystem* system, AnimationSlot slot) { AddSystem(FramePhase::Animation, system, static_cast<int>(slot)); }
    static constexpr int kPhaseDefaultOrder = -1;
    void RemoveSystem(FrameSystem* system);
    // A quit request ends the frame loop of the executable.
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    // Called once when the application quits (persistent singletons clear themselves).
    int OnQuit(std::function<void()> fn);
    void RunQuitHandlers();

    // Runs the first runs, then the end-of-frame destruction now (tests and loaders).
    void FlushStarts();
    void FlushDestroyed();

private:
    friend class Component;
    friend class Node;
    World();
    ~World();
    void Track(Component* c);
    void Untrack(Component* c);
    void QueueStart(Component* c);
    void QueueDestroy(Object* o);
    void AdvanceTime();
    void RunPhase(FramePhase phase);
    void Compact();

    SceneManager scenes_;
    TimeState time_;
    std::unique_ptr<Clock> clock_;
    double lastClock_ = 0;
    double fixedAccumulator_ = 0;
    std::vector<Component*> active_;
    size_t activeNulls_ = 0;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Object>> pendingDestroy_;
    struct InstalledSystem {
        FramePhase phase;
        int order;
        FrameSystem* system;
    };
    std::vector<InstalledSystem> systems_;  // sorted by order, stable
    size_t runIndex_ = 0;                   // the system running while runningPhase_
    bool runningPhase_ = false;
    std::vector<std::function<void()>> quitHandlers_;
    bool quitRequested_ = false;
    bool quitHandled_ = false;
};

}  // namespace engine

/*
 * Holds the one current world and runs its frame: time, fixed steps, first runs, ticks, late ticks
 * and deferred destruction, with system phases in between. Tracked components sit in active_ and
 * know their slot through tickIndex_; systems share one list sorted by order, and RunPhase picks
 * those of its phase. Objects queued for a first run or for destruction wait in their own list
 * until its flush. Slots freed during a frame are set to null and closed by Compact at the end, so
 * the tick loops can go by index.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace engine {
namespace {
World* g_world = nullptr;

// A failing hook is logged; the frame goes on.
template <class F>
void Guarded(Component* c, const char* hook, F&& f) {
    // Exceptions derived from std::exception are logged, others pass through. The message reads c
    // after the throw, so the component must outlive its hook.
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string(c->ClassName()) + "." + hook + " on '" + c->GetName() + "': " + e.what());
    }
}
}  // namespace

World& World::Get() {
    // Built on first use, and again on the first call after Reset has deleted the old world.
    if (!g_world) g_world = new World();
    return *g_world;
}

void World::Reset() {
    World* old = g_world;
    g_world = nullptr;
    if (old) {
        // Hooks that run during teardown see the old world, then a fresh one starts.
        g_world = old;
        // Quit handlers run while the scenes are still whole; the flush comes last to take what
        // teardown hooks queued.
        old->RunQuitHandlers();
        old->scenes_.Clear();
        old->FlushDestroyed();
        g_world = nullptr;
        delete old;
    }
}

World::World() : clock_(std::make_unique<RealClock>()) {}

World::~World() = default;

void World::SetClock(std::unique_ptr<Clock> clock) {
    clock_ = std::move(clock);
    // Without this new base, the next delta would be the difference between two unrelated clocks.
    lastClock_ = clock_->Now();
}

void World::AddSystem(FramePhase phase, FrameSystem* system, int order) {
    if (order == kPhaseDefaultOrder) order = phase == FramePhase::Animation ? static_cast<int>(AnimationSlot::Unslotted) : 0;
    // upper_bound places a system after those of equal order, so equals run in the order
    // installed: with orders 0, 0, 5 a new 0 goes to index 2.
    auto at = std::upper_bound(systems_.begin(), systems_.end(), order,
                               [](int o, const InstalledSystem& s) { return o < s.order; });
    // A system installed while a phase runs (the first tween made by an animation event) must
    // not make the running one run again.
    if (runningPhase_ && static_cast<size_t>(at - systems_.begin()) <= runIndex_) ++runIndex_;
    // The index shift must be worked out before this insert, which invalidates `at`. With
    // runIndex_ 2 and a place of 1, the running system and runIndex_ both end at 3.
    systems_.insert(at, InstalledSystem{phase, order, system});
}

void World::RemoveSystem(FrameSystem* system) {
    // Going backwards keeps the indexes still to visit valid after an erase. The loop does not
    // stop at a match, since a system may be installed for several phases.
    for (size_t i = systems_.size(); i-- > 0;) {
        if (systems_[i].system != system) continue;
        systems_.erase(systems_.begin() + static_cast<std::ptrdiff_t>(i));
        if (runningPhase_ && i <= runIndex_) --runIndex_;  // wraps for 0; the loop's ++ brings it back
    }
}

int World::OnQuit(std::function<void()> fn) {
    quitHandlers_.push_back(std::move(fn));
    return static_cast<int>(quitHandlers_.size());
}

void World::RunQuitHandlers() {
    if (quitHandled_) return;
    // Set before the handlers run, so a handler that starts the quit again does not repeat them.
    quitHandled_ = true;
    auto handlers = std::move(quitHandlers_);
    for (auto& h : handlers) h();
}

void World::Track(Component* c) {
    // A negative tickIndex_ means untracked; the check keeps a component to one slot.
    if (c->tickIndex_ >= 0) return;
    c->tickIndex_ = static_cast<int>(active_.size());
    active_.push_back(c);
}

void World::Untrack(Component* c) {
    if (c->tickIndex_ < 0) return;
    size_t i = static_cast<size_t>(c->tickIndex_);
    if (i < active_.size() && active_[i] == c) {
        // The slot is emptied, not erased: Frame may be walking active_, and a shift would make it
        // skip the next component.
        active_[i] = nullptr;
        ++activeNulls_;
    }
    c->tickIndex_ = -1;
}

void World::Compact() {
    if (activeNulls_ == 0) return;
    size_t w = 0;
    // Order is kept: [A, null, B] becomes [A, B], and B's tickIndex_ goes from 2 to 1.
    for (size_t r = 0; r < active_.size(); ++r) {
        if (!active_[r]) continue;
        active_[w] = active_[r];
        active_[w]->tickIndex_ = static_cast<int>(w);
        ++w;
    }
    active_.resize(w);
    activeNulls_ = 0;
}

void World::QueueStart(Component* c) { pendingStart_.emplace_back(c); }

void World::QueueDestroy(Object* o) { pendingDestroy_.emplace_back(o); }

void World::FlushStarts() {
    // A first run may create components that also want their first run this frame.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i].Get();
        // A disabled component leaves the queue without its first run and gets one only if it is
        // queued again.
        if (!c || c->started_ || !c->enabledState_) continue;
        // Set before the call, so a throwing OnStart or a second queue entry does not run it
        // again.
        c->started_ = true;
        Guarded(c, "OnStart", [&] { c->OnStart(); });
    }
    pendingStart_.clear();
}

void World::FlushDestroyed() {
    while (!pendingDestroy_.empty()) {
        // Destroy hooks may queue more objects; these go to the emptied list and are taken by the
        // next round.
        auto batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto& r : batch) {
            Object* o = r.Get();
            if (!o) continue;
            if (auto* n = dynamic_cast<Node*>(o)) {
                n->DestroyNow();
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                Node* owner = c->GetNode();
                if (!owner || c == owner->GetTransform()) continue;  // a placement handle goes with its node
                c->RunDestroy();
                auto& list = owner->components_;
                // Looked up only after RunDestroy, because a hook may have changed the owner's
                // component list.
                auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
                if (it != list.end()) list.erase(it);
            }
        }
    }
}

void World::AdvanceTime() {
    clock_->Advance();
    double now = clock_->Now();
    double dt = now - lastClock_;
    // A clock that steps back counts as no time passed.
    if (dt < 0) dt = 0;
    lastClock_ = now;
    time_.frameCount++;
    time_.unscaledDeltaTime = static_cast<float>(dt);
    time_.unscaledTime += dt;
    time_.realtimeSinceStartup = now;
    // The cap is applied before the scale and spares unscaled time: a 2 s frame at time scale 0.5
    // adds about 0.167 s to game time and 2 s to unscaledTime.
    double scaled = std::min(dt, static_cast<double>(time_.maximumDeltaTime)) * time_.timeScale;
    time_.deltaTime = static_cast<float>(scaled);
    time_.time += scaled;
}

void World::RunPhase(FramePhase phase) {
    runningPhase_ = true;
    // runIndex_ is a member so that AddSystem and RemoveSystem can shift it while a system runs.
    // For the same reason phases must not be nested.
    for (runIndex_ = 0; runIndex_ < systems_.size(); ++runIndex_)
        if (systems_[runIndex_].phase == phase) {
            try {
                systems_[runIndex_].system->RunPhase(phase);
            } catch (const std::exception& e) {
                Log::Error(std::string("frame system: ") + e.what());
            }
        }
    runningPhase_ = false;
}

void World::Frame() {
    RunPhase(FramePhase::Platform);
    AdvanceTime();

    fixedAccumulator_ += time_.deltaTime;
    int steps = 0;
    // Time short of a step is carried over: 0.05 s at a step of 0.02 gives two steps and keeps
    // 0.01. The 1e-9 lets a step run that rounding left just short.
    while (fixedAccumulator_ + 1e-9 >= time_.fixedDeltaTime && steps < 16) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        ++steps;
        time_.inFixedStep = true;
        // The count is fixed up front, so components tracked during the pass wait for a later one.
        size_t n = active_.size();
        for (size_t i = 0; i < n; ++i)
            if (Component* c = active_[i]) Guarded(c, "OnFixedTick", [&] { c->OnFixedTick(); });
        RunPhase(FramePhase::FixedStep);
        time_.inFixedStep = false;
    }
    // At the limit the backlog is dropped, so a slow frame does not burden the next. A 1/3 s delta
    // at step 0.02 uses 0.32 s and drops about 0.013.
    if (steps == 16) fixedAccumulator_ = 0;

    RunPhase(FramePhase::Input);
    // Comes before the OnTick pass, so a component queued by now has its OnStart first.
    FlushStarts();
    {
        size_t n = active_.size();
        for (size_t i = 0; i < n; ++i)
            if (Component* c = active_[i]) Guarded(c, "OnTick", [&] { c->OnTick(); });
    }
    RunPhase(FramePhase::MainQueue);
    RunPhase(FramePhase::Animation);
    {
        size_t n = active_.size();
        for (size_t i = 0; i < n; ++i)
            if (Component* c = active_[i]) Guarded(c, "OnLateTick", [&] { c->OnLateTick(); });
    }
    RunPhase(FramePhase::Render);
    RunPhase(FramePhase::EndOfFrame);
    // Both wait until the index loops are over; destruction goes first, so that Compact also
    // closes the slots it empties.
    FlushDestroyed();
    Compact();
}

}  // namespace engine

/*
 * Steps the registered players once per Animation phase, giving each the scaled or unscaled delta.
 * The pass runs over a copy of the list, because Advance can run callbacks that add, remove or
 * destroy players.
 */
#include "engine/timeline/TimelineSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/timeline/TimelinePlayer.h"

namespace engine {

TimelineSystem& TimelineSystem::Get() {
    static TimelineSystem* instance = new TimelineSystem();
    return *instance;
}

void TimelineSystem::Install(World& world) {
    TimelineSystem& s = Get();
    // Removed first so that a repeated install does not step the players twice per frame.
    world.RemoveSystem(&s);
    world.AddSystem(&s, AnimationSlot::Timeline);
}

void TimelineSystem::RunPhase(FramePhase phase) {
    if (phase != FramePhase::Animation) return;
    const double dt = Time::deltaTime(), udt = Time::unscaledDeltaTime();
    // Players enabled during the pass start next frame; removed ones are skipped.
    pass_.assign(players_.begin(), players_.end());
    // The Ref covers destroyed players, the search those removed but still alive.
    for (auto& r : pass_)
        if (TimelinePlayer* p = r.Get(); p && std::find(players_.begin(), players_.end(), p) != players_.end())
            p->Advance(p->useUnscaledTime ? udt : dt);
    pass_.clear();
}

void TimelineSystem::Add(TimelinePlayer* p) {
    if (std::find(players_.begin(), players_.end(), p) == players_.end()) players_.push_back(p);
}

void TimelineSystem::Remove(TimelinePlayer* p) { std::erase(players_, p); }

}  // namespace engine

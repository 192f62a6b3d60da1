#pragma once
// Advances every enabled TimelinePlayer in the Animation phase of the frame, on game time (or
// unscaled time where a player asks for it), in the order they were enabled. Installed after
// the tween and animation systems, so a timeline's poses win over both in the same frame.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine {

class TimelinePlayer;

class TimelineSystem : public FrameSystem {
public:
    static TimelineSystem& Get();
    static void Install(World& world);
    void RunPhase(FramePhase phase) override;

    void Add(TimelinePlayer* p);
    void Remove(TimelinePlayer* p);

private:
    TimelineSystem() = default;
    std::vector<TimelinePlayer*> players_;
    std::vector<Ref<TimelinePlayer>> pass_;  // this pass's copies, kept to reuse their storage
};

}  // namespace engine

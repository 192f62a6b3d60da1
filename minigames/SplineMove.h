#pragma once
// The spline path mover: moves its node along a SplinePath at `speed` units per second of game
// time (arc length), with pause for a time, resume, and one event per way point whose listeners
// are called with the way point's index when the node passes it.
#include <vector>

#include "boot/ActionEx.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "minigames/SplinePath.h"

class SplineMove : public engine::Component {
    SPROUT_OBJECT(SplineMove, engine::Component)
public:
    engine::Ref<SplinePath> pathContainer;
    float speed = 1;
    float distance = 0;  // arc length travelled
    bool moving = false;
    bool loop = false;

    void SetPath(SplinePath* path);
    void StartMove();
    void Stop() { moving = false; }
    // Pauses for `seconds` (<= 0: until Resume).
    void Pause(float seconds);
    void Resume();
    bool IsPaused() const { return paused_; }
    void ChangeSpeed(float s) { speed = s; }
    // Replaces the listeners of every way-point event by `listener`.
    void SetWaypointListener(ActionEx listener);
    void AddWaypointListener(int index, ActionEx listener);
    int WaypointEventCount() const { return static_cast<int>(events_.size()); }

    static void Reflect(engine::TypeBuilder<SplineMove>& t);

protected:
    void OnTick() override;

private:
    void Fire(int index);
    std::vector<std::vector<ActionEx>> events_;
    int lastPassed_ = -1;
    bool paused_ = false;
    double resumeAt_ = -1;
};

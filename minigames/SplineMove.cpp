/*
 * Advances a travelled distance each tick, asks the path for the matching position, and reports
 * the way points reached since the last tick. SetPath comes first because it sizes the listener
 * lists, then listeners are added, then StartMove. The index of the last reported point links one
 * tick to the next, so each point is reported once per run along the path.
 */
#include "minigames/SplineMove.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"

void SplineMove::SetPath(SplinePath* path) {
    pathContainer = path;
    // Assigning a path discards all earlier listeners and makes one empty list per way point.
    events_.assign(path ? path->PointCount() : 0, {});
    lastPassed_ = -1;
}

void SplineMove::StartMove() {
    if (!pathContainer) return;
    // The number of children may have changed since SetPath. Resizing keeps the listeners of the
    // points that remain.
    if (static_cast<int>(events_.size()) != pathContainer->PointCount()) events_.resize(pathContainer->PointCount());
    distance = 0;
    lastPassed_ = -1;
    moving = true;
    paused_ = false;
    GetNode()->GetTransform()->SetPosition(pathContainer->At(0));
    // The first way point is reported on the first frame, after the caller set its listeners.
}

void SplineMove::Pause(float seconds) {
    paused_ = true;
    // A value of -1 marks a pause without an end, used for zero, negative or non-finite times;
    // OnTick then waits for Resume.
    resumeAt_ = std::isfinite(seconds) && seconds > 0 ? engine::Time::time() + seconds : -1;
}

void SplineMove::Resume() {
    paused_ = false;
    resumeAt_ = -1;
}

void SplineMove::SetWaypointListener(ActionEx listener) {
    for (auto& e : events_) {
        // An empty listener just clears every list.
        e.clear();
        if (listener) e.push_back(listener);
    }
}

void SplineMove::AddWaypointListener(int index, ActionEx listener) {
    if (index < 0 || index >= static_cast<int>(events_.size()) || !listener) return;
    events_[index].push_back(std::move(listener));
}

void SplineMove::Fire(int index) {
    if (index < 0 || index >= static_cast<int>(events_.size())) return;
    // The list is copied first, since a listener may add listeners or set another path and so
    // change events_ during the loop.
    std::vector<ActionEx> copy = events_[index];
    for (auto& l : copy) l(engine::Value(index));
}

void SplineMove::OnTick() {
    if (!moving || !pathContainer) return;
    if (paused_) {
        // When the time is up, the mover resumes and already moves in this same tick.
        if (resumeAt_ >= 0 && engine::Time::time() >= resumeAt_) Resume();
        if (paused_) return;
    }
    const float length = pathContainer->Length();
    const float step = std::isfinite(speed) ? speed * engine::Time::deltaTime() : 0;
    distance += step;
    if (distance >= length) {
        if (loop && length > 0) {
            // The overshoot carries into the next lap: on a path of length 10, a distance of 10.3
            // becomes 0.3. Resetting the index lets the points report again.
            distance = std::fmod(distance, length);
            lastPassed_ = -1;
        } else {
            // Clamping to the length puts the node exactly on the last point, which is still
            // reported below although moving is now false.
            distance = length;
            moving = false;
        }
    }
    int passed = -1;
    GetNode()->GetTransform()->SetPosition(pathContainer->At(distance, &passed));
    // A large step may pass several points; going from point 1 to point 3 fires 2 and then 3, in
    // order.
    for (int i = lastPassed_ + 1; i <= passed; ++i) Fire(i);
    if (passed > lastPassed_) lastPassed_ = passed;
}

void SplineMove::Reflect(engine::TypeBuilder<SplineMove>& t) {
    t.Base<engine::Component>()
        .Field("pathContainer", &SplineMove::pathContainer, "the path to move along")
        .Field("speed", &SplineMove::speed, "units per second along the path")
        .Field("loop", &SplineMove::loop, "start again at the end")
        .Field("distance", &SplineMove::distance, "arc length travelled", false)
        .Field("moving", &SplineMove::moving, "", false)
        .Method("StartMove", &SplineMove::StartMove)
        .Method("Stop", &SplineMove::Stop)
        .Method("Pause", &SplineMove::Pause)
        .Method("Resume", &SplineMove::Resume)
        .Method("ChangeSpeed", &SplineMove::ChangeSpeed);
}

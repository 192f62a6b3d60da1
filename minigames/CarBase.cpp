/*
 * Moves a car between lanes whose heights come from track2y of its race manager, which must be set
 * before a lane change can work. ChangeTrack stops any running change, validates the lane, then
 * places the car or tweens it there. During a tween currentTrack keeps the old lane and switches
 * on arrival.
 */
#include "minigames/CarBase.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "minigames/DriveManager.h"

void CarBase::SetMgr(DriveManager* mgr) { m_mgr = mgr; }

void CarBase::ChangeTrack(int track, bool flash) {
    engine::Tweens::KillNode(GetNode());
    // The killed change will not arrive, so its goal is dropped even if the checks below refuse
    // the new one.
    pendingTrack_ = 0;
    DriveManager* mgr = m_mgr.Get();
    // Lane 0 becomes 1 and 7 becomes 3; in a race with two lanes, 3 is then refused.
    track = std::clamp(track, 1, 3);
    if (!mgr || track > static_cast<int>(mgr->track2y.size())) {
        engine::Log::Error("wrong track value");
        return;
    }
    const auto& lanes = mgr->track2y;
    engine::Transform* t = GetNode()->GetTransform();
    const engine::Vector3 from = t->GetLocalPosition();
    const engine::Vector3 to(from.x, lanes[track - 1], static_cast<float>(track));
    if (flash) {
        t->SetLocalPosition(to);
        currentTrack = track;
        return;
    }
    // The lanes may be listed either way up: the spacing is a distance. Lanes at one height
    // (or a single lane) have no spacing, and the change happens at once.
    const int n = static_cast<int>(lanes.size());
    // Heights 2, 0 and -2 give 4 / 2 = 2.
    const float spacing = n > 1 ? std::fabs(lanes.front() - lanes.back()) / static_cast<float>(n - 1) : 0.0f;
    if (!(spacing > 0) || !std::isfinite(spacing)) {
        if (n > 1) engine::Log::Error("DriveManager: the lanes of track2y have no spacing");
        t->SetLocalPosition(to);
        currentTrack = track;
        return;
    }
    // Measured from the actual height, so a car stopped between lanes takes proportionally less:
    // with spacing 2, going from y 1 to 0 takes 0.375 s.
    const float seconds = std::fabs(to.y - from.y) / spacing * kSecondsPerLane;
    engine::Ref<CarBase> self(this);
    pendingTrack_ = track;
    engine::TransformTweens::LocalMove(t, to, seconds).OnComplete(engine::Delegate<>([self, track] {
        if (CarBase* c = self.Get()) {
            c->currentTrack = track;
            c->pendingTrack_ = 0;
        }
    }));
}

void CarBase::Reflect(engine::TypeBuilder<CarBase>& t) {
    using C = CarBase;
    t.Base<engine::Component>()
        .Field("m_mgr", &C::m_mgr, "its race")
        .Field("currentTrack", &C::currentTrack, "its lane, 1 … 3")
        .Field("Driver", &C::Driver, "the driver's node (informational)")
        .Method("SetMgr", &C::SetMgr)
        .Method("ChangeTrack", &C::ChangeTrack)
        .Method("OnUpdate", &C::OnUpdate);
}

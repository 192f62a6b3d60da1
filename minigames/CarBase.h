#pragma once
// A car of the lane race: its race, its lane and the lane change (at once or tweened at 0.75 s
// per lane). OnUpdate runs on every frame tick.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

class DriveManager;

class CarBase : public engine::Component {
    SPROUT_OBJECT(CarBase, engine::Component)
public:
    static constexpr float kSecondsPerLane = 0.75f;

    engine::Ref<DriveManager> m_mgr;
    int32_t currentTrack = 0;
    engine::Ref<engine::Transform> Driver;

    void SetMgr(DriveManager* mgr);
    // Lane 1 … 3 (clamped): at once with `flash`, else tweened; the car's z becomes the lane.
    void ChangeTrack(int track, bool flash);
    // The lane a running lane change is heading for (0 when none is under way).
    int PendingTrack() const { return pendingTrack_; }
    virtual void OnUpdate() {}
    static void Reflect(engine::TypeBuilder<CarBase>& t);

protected:
    void OnTick() override { OnUpdate(); }

private:
    int pendingTrack_ = 0;
};

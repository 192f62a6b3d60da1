#pragma once
// A general position follower: per axis the target's position + offset (or its own when the
// axis is frozen), limited to a range, reached at once or smoothly.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

class MoveFollowObj : public engine::Component {
    SPROUT_OBJECT(MoveFollowObj, engine::Component)
public:
    engine::Ref<engine::Transform> FollowTarget;
    engine::Vector3 offset;
    bool useLerp = false;
    float lerpSpeed = 1;
    bool FreezeX = false, FreezeY = false, FreezeZ = false;
    bool OnStart_ = false;  // "OnStart": follow from creation
    bool useXRange = false;
    float xMin = 0, xMax = 0;
    bool useYRange = false;
    float yMin = 0, yMax = 0;
    bool useZRange = false;
    float zMin = 0, zMax = 0;
    engine::Ref<engine::Transform> m_trans;
    bool m_working = false;

    void StartFollow() { m_working = true; }
    void StopFollow() { m_working = false; }
    // The position it wants this frame.
    engine::Vector3 Wanted() const;
    static void Reflect(engine::TypeBuilder<MoveFollowObj>& t);

protected:
    void OnCreate() override;
    void OnTick() override;
};

#pragma once
// The road runner's character: runs along the road while `isMove` is set; a tap in the upper,
// middle or lower part of the screen sends it to that height lane ("GravityMove" tells scripts
// the lane). Reaching a segment marker (a trigger tagged "RoadPos") recycles that segment.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/ContactHandlers.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine
class RoadLoop;

class CharacterMove : public engine::Component, public engine::TriggerHandler {
    SPROUT_OBJECT(CharacterMove, engine::Component)
public:
    float movespeed = 5;
    engine::Ref<RoadLoop> roadLoop;
    bool isMove = false;
    int isSmall = 0;
    engine::Ref<engine::Camera> localCamera;
    int setPos = 1;
    int n = 0;
    float m_timer = 1;
    bool isTimer = false;
    float dirX = 1;
    bool forzeY = false;

    void ChangeDir(float x) { dirX = x; }
    void SetY(bool forze) { forzeY = forze; }
    void AddCake(engine::Transform* trans);
    void StopCake();

    void OnTriggerEnter(engine::Collider* other) override;
    static void Reflect(engine::TypeBuilder<CharacterMove>& t);

protected:
    void OnStart() override;
    void OnTick() override;

private:
    bool warnedCamera_ = false;
    bool warnedSpeed_ = false;
};

/*
 * Drives the runner tick by tick: a released tap picks a lane and a vertical direction, and later
 * ticks carry the character on until its height meets the stop for that lane. setPos and n hold
 * that choice between ticks, so one tap is enough for a whole move. Taps are read even while
 * isMove is off; movement needs it on. The cake methods and the trigger handler pass their work to
 * the RoadLoop and do nothing without one.
 */
#include "minigames/CharacterMove.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/collision3d/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "minigames/RoadLoop.h"
#include "services/EventMgr.h"

using engine::Vector3;

namespace {
engine::Camera* CharacterMoveSceneCamera() {
    engine::Node* n = engine::World::Get().Scenes().FindActive("SCamera_FGO");
    return n ? n->GetComponent<engine::Camera>() : nullptr;
}
}  // namespace

void CharacterMove::OnStart() {
    if (!localCamera) localCamera = CharacterMoveSceneCamera();
}

// Ignored while the road's setCake is off. A null trans adds nothing to itemList but still reaches
// CreatCake.
void CharacterMove::AddCake(engine::Transform* trans) {
    RoadLoop* road = roadLoop.Get();
    if (!road || !road->setCake) return;
    if (trans) road->itemList.emplace_back(trans);
    road->CreatCake(GetNode()->GetTransform()->GetPosition().x, isSmall);
}

void CharacterMove::StopCake() {
    if (RoadLoop* road = roadLoop.Get()) {
        road->setCake = false;
        road->EndRoad();
    }
}

void CharacterMove::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->GetNode() || !other->GetNode()->CompareTag("RoadPos")) return;
    if (RoadLoop* road = roadLoop.Get()) road->changeRoad(other->GetNode()->GetTransform());
}

void CharacterMove::OnTick() {
    const float dt = engine::Time::deltaTime();
    engine::Transform* t = GetNode()->GetTransform();
    // m_timer starts at 1, so the first tap is taken at once; an accepted tap resets it to 0, and
    // the next must come more than 0.3 s later.
    if (engine::Input::GetMouseButtonUp(0) && m_timer > 0.3f) {
        engine::Camera* cam = localCamera.Get();
        if (!cam) {
            if (!warnedCamera_) engine::Log::Error("CharacterMove: no camera for the lane taps");
            warnedCamera_ = true;
        } else {
            m_timer = 0;
            const float py = cam->ScreenToWorldPoint(engine::Input::MousePosition()).y;
            setPos = py > 1.5f ? 0 : py < -1.5f ? 2 : 1;
            // The direction comes from the tapped height itself: with the character at -0.7, a tap
            // at 2.5 gives dy = -3.2, so n = 1 (up) and lane 0.
            const float dy = t->GetPosition().y - py;
            n = dy > 0.1f ? -1 : dy < -0.1f ? 1 : 0;
            isTimer = true;
            EventMgr::Instance()->Send("GravityMove", engine::Value(setPos));
        }
    }
    if (isTimer) m_timer += dt;
    if (!isMove) return;
    // A NaN or infinity would be added into the position, and no later tick could bring it back.
    if (!(std::isfinite(movespeed) && std::isfinite(dirX))) {
        if (!warnedSpeed_) engine::Log::Error("CharacterMove: movespeed and dirX must be numbers");
        warnedSpeed_ = true;
        return;
    }
    const float y = t->GetPosition().y;
    // The middle lane can be entered from above or below, so it stops in a band; the outer lanes
    // need one limit each.
    if ((setPos == 0 && y > 3.f) || (setPos == 1 && y > -0.8f && y < -0.6f) || (setPos == 2 && y < -4.7f)) n = 0;
    // The road's edges, in the direction the character actually goes (a negative speed turns it).
    const float vy = static_cast<float>(n) * movespeed;
    // With n = 1 and movespeed = -5, vy is -5, so the lower edge is the one that stops it.
    if ((vy > 0 && y > 3.2f) || (vy < 0 && y < -4.8f)) n = 0;
    // n is kept while forzeY is set, so the vertical move resumes once it is cleared.
    const float up = forzeY ? 0.f : static_cast<float>(n);
    t->SetPosition(t->GetPosition() + Vector3(dirX, up, 0) * (movespeed * dt));
}

void CharacterMove::Reflect(engine::TypeBuilder<CharacterMove>& t) {
    using C = CharacterMove;
    t.Base<engine::Component>()
        .Field("movespeed", &C::movespeed, "world units per second")
        .Field("roadLoop", &C::roadLoop, "the road")
        .Field("isMove", &C::isMove, "the character moves")
        .Field("isSmall", &C::isSmall, "how many cheese sizes items may take (at most 3)")
        .Field("localCamera", &C::localCamera, "camera of the taps (\"SCamera_FGO\" when empty)")
        .Field("setPos", &C::setPos, "lane asked for: 0 top, 1 middle, 2 bottom")
        .Field("n", &C::n, "vertical direction: -1 down, 0 none, 1 up")
        .Field("m_timer", &C::m_timer, "seconds since the last accepted tap")
        .Field("isTimer", &C::isTimer, "")
        .Field("dirX", &C::dirX, "horizontal direction")
        .Field("forzeY", &C::forzeY, "vertical movement frozen")
        .Method("ChangeDir", &C::ChangeDir)
        .Method("SetY", &C::SetY)
        .Method("AddCake", &C::AddCake)
        .Method("StopCake", &C::StopCake);
}

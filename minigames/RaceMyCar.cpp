/*
 * Steers the player's car between three lanes and reacts to what it touches. Taps reach
 * ChangeTrack through OnUpdate, while contacts go through CrashCheck, which calls the crash
 * callback on first touch and picks a lane to dodge into. Callbacks can end the race in the middle
 * of this, so the working state is tested again after they run.
 */
#include "minigames/RaceMyCar.h"

#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "minigames/DriveManager.h"
#include "minigames/MinigameRandom.h"
#include "minigames/RaceCar.h"

void RaceMyCar::Init(ItemCallback onGetItem, Callback onCrash, bool justOnce) {
    engine::Camera* cam = m_mgr ? m_mgr->GetCamera() : engine::Camera::Main();
    // The starting lane comes from the car's height in the view: 0.3 gives lane 1, 0.5 lane 2 and
    // 0.7 lane 3. Without a camera 0.5 stands in, which means the middle lane.
    const float y = cam ? cam->WorldToViewportPoint(GetNode()->GetTransform()->GetPosition()).y : 0.5f;
    ChangeTrack(y < 0.4f ? 1 : y < 0.65f ? 2 : 3, true);
    m_onGetItem = std::move(onGetItem);
    m_onCrash = std::move(onCrash);
    m_once = justOnce;
}

bool RaceMyCar::Working() const { return m_mgr && m_mgr->working; }

void RaceMyCar::OnUpdate() {
    if (!Working() || !engine::Input::GetMouseButtonDown(0)) return;
    engine::Camera* cam = m_mgr->GetCamera();
    if (!cam) return;
    const float y = cam->ScreenToViewportPoint(engine::Input::MousePosition()).y;
    // A tap at height 0.5 selects lane 2 and one at 0.6 lane 3.
    ChangeTrack(y < 0.4f ? 1 : y < 0.55f ? 2 : 3, false);
}

void RaceMyCar::CrashCheck(engine::Collider2D* other, bool first) {
    engine::Node* n = other->GetNode();
    RaceCar* rival = n->GetComponent<RaceCar>();
    if (!rival) return;
    if (first) {
        // The callback is copied and, with m_once, cleared before the call, so one that calls Init
        // again does not have its new callback wiped afterwards.
        Callback crash = m_onCrash;
        if (m_once) m_onCrash = {};
        if (crash) crash();
        if (!Working() || GetNode()->IsDestroyPending()) return;  // the script ended the race
    }
    // A rival in an outer lane sends the car to the middle. One in the middle sends it to the side
    // it is already on, lane 1 if lower and lane 3 if higher, and equal heights are settled at
    // random.
    int lane = 2;
    if (rival->currentTrack == 2) {
        const float mine = GetNode()->GetTransform()->GetPosition().y;
        const float theirs = n->GetTransform()->GetPosition().y;
        if (mine < theirs) lane = 1;
        else if (mine > theirs) lane = 3;
        else lane = MinigameRandom::Value01() > 0.5f ? 1 : 3;
    }
    // While the rival is still touched, a dodge already under way to that lane goes on (restarting
    // it on every physics step would hold the car in place for as long as it touches).
    if (lane == PendingTrack()) return;
    ChangeTrack(lane, false);
}

// A rival is reported by name as well, after its crash callback, provided the race is still on.
void RaceMyCar::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other || !Working()) return;
    CrashCheck(other, true);
    if (!Working()) return;
    ItemCallback item = m_onGetItem;
    if (item) item(other->GetNode()->GetName());
}

// Continued contact repeats the dodge but neither the crash callback nor the item report.
void RaceMyCar::OnTriggerStay2D(engine::Collider2D* other) {
    if (other && Working()) CrashCheck(other, false);
}

void RaceMyCar::Reflect(engine::TypeBuilder<RaceMyCar>& t) {
    using C = RaceMyCar;
    t.Base<CarBase>()
        .Field("m_onCrash", &C::m_onCrash, "called when a rival is touched", false)
        .Field("m_onGetItem", &C::m_onGetItem, "called with the name of every new contact", false)
        .Field("checkList", &C::checkList, "informational")
        .Field("m_once", &C::m_once, "onCrash only once")
        .Method("Init", &C::Init);
}

/*
 * Sets up and runs the race: Init links the player's car and the rivals to this manager, puts the
 * player last and shuffles the rivals, while OnTick moves the shared root. The order of raceCars
 * is the order of places ahead of the player, and m_rank is read against it. Scripts adjust m_rank
 * through ChangeRank and call ChaseOne for the rival directly ahead.
 */
#include "minigames/DriveManager.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "minigames/MinigameRandom.h"
#include "minigames/RaceCar.h"
#include "minigames/RaceMyCar.h"

// m_Cam can hold any component, so one that is not a Camera gives null.
engine::Camera* DriveManager::GetCamera() {
    if (auto* c = dynamic_cast<engine::Camera*>(m_Cam.Get())) return c;
    return nullptr;
}

// Falls back to the main camera when cam is null or carries no Camera.
void DriveManager::SetCamera(engine::Transform* cam) {
    engine::Camera* c = cam ? cam->GetNode()->GetComponent<engine::Camera>() : nullptr;
    m_Cam = c ? c : engine::Camera::Main();
}

void DriveManager::Init(Callback onChase, Callback onCrash, ItemCallback onGetItem) {
    if (!m_Cam) SetCamera(nullptr);
    if (RaceMyCar* me = myCar.Get()) {
        me->m_mgr = this;
        me->Init(std::move(onGetItem), std::move(onCrash), false);
    } else {
        engine::Log::Error("DriveManager: " + GetNode()->GetName() + " has no myCar");
    }
    // Empty entries go first, because the loop below dereferences each one and the starting rank
    // is taken from the count.
    std::erase_if(raceCars, [](const auto& c) { return !c; });
    for (auto& rival : raceCars) {
        rival->m_mgr = this;
        // onChase is copied, not moved, since every rival needs it.
        rival->Init(onChase);
    }
    m_rank = static_cast<int32_t>(raceCars.size()) + 1;
    RandomSort();
}

// Draws the rivals one at a time without putting them back, so each appears exactly once in the
// new order.
void DriveManager::RandomSort() {
    std::vector<engine::Ref<RaceCar>> left = std::move(raceCars);
    raceCars.clear();
    while (!left.empty()) {
        const int i = MinigameRandom::Range(0, static_cast<int>(left.size()) - 1);
        raceCars.push_back(left[i]);
        left.erase(left.begin() + i);
    }
}

void DriveManager::ChaseOne() {
    const int count = static_cast<int>(raceCars.size());
    // ChangeRank does not clamp, so the range is checked here. With 4 rivals, rank 5 picks index 3
    // and rank 2 picks index 0; at rank 1 nobody is ahead.
    if (m_rank < 2 || m_rank > count + 1) return;
    if (RaceCar* rival = raceCars[m_rank - 2].Get()) rival->WillBeChased();
}

void DriveManager::OnTick() {
    engine::Transform* root = carsRoot.Get();
    // A speed that is no finite number would spoil the root's position for good.
    if (!root || !std::isfinite(speed)) return;
    engine::Vector3 p = root->GetPosition();
    p.x += speed * engine::Time::deltaTime();
    root->SetPosition(p);
}

void DriveManager::Reflect(engine::TypeBuilder<DriveManager>& t) {
    using D = DriveManager;
    t.Base<engine::Component>()
        .Field("carsRoot", &D::carsRoot, "moved to the right at speed (none: no move)")
        .Field("raceCars", &D::raceCars, "the rivals")
        .Field("myCar", &D::myCar, "the player's car")
        .Field("track2y", &D::track2y, "local y of each lane, lane 1 (lowest) first")
        .Field("speed", &D::speed, "the race speed")
        .Field("otherSpeed", &D::otherSpeed, "the rivals' own speed")
        .Field("working", &D::working, "the race runs")
        .Field("m_Cam", &D::m_Cam, "the race camera")
        .Field("m_rank", &D::m_rank, "the player's place, 1 = first")
        .Property("GetCamera", &D::GetCamera)
        .Method("Init", &D::Init)
        .Method("SetCamera", &D::SetCamera, engine::Optional{1})
        .Method("RandomSort", &D::RandomSort)
        .Method("ChangeRank", &D::ChangeRank)
        .Method("ChaseOne", &D::ChaseOne);
}

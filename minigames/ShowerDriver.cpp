/*
 * Lets the pointer drag a shower head and sprays drops while it is held. StartShower picks the
 * camera, sets working and prepares the nozzle; from then on each fixed tick casts a ray from the
 * pointer, moves the head to the hit point, starts the sound and counts time toward the next drop.
 * The playing flag pairs each sound start with one stop. Release ends it all and destroys the
 * objects involved.
 */
#include "minigames/ShowerDriver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/collision3d/Collider.h"
#include "engine/physics/collision3d/Physics.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "minigames/MinigameCamera.h"
#include "minigames/ShowerSound.h"
#include "minigames/SprayWater.h"
#include "minigames/WaterDrop.h"

void ShowerDriver::OnStart() {
    // The fields can be set from outside, so empty names fall back to the defaults here.
    if (soundPack.empty()) soundPack = "Hall/Sound/Com";
    if (soundName.empty()) soundName = "water_plant_watering_loop";
    if (ForDemoTest) StartShower(nullptr, true);
}

void ShowerDriver::StartShower(engine::Camera* cam, bool start) {
    m_camera = cam ? cam : engine::Camera::Main();
    working = start;
    if (start) {
        if (sprayWaterPoint) sprayWaterPoint->Init(speed, G, water.Get());
    } else {
        StopSound();
    }
}

void ShowerDriver::StopSound() {
    if (!playing) return;
    // Stops by the current names, so soundPack and soundName must not change while the sound
    // plays.
    ShowerSound::Stop(soundPack, soundName);
    playing = false;
}

void ShowerDriver::Release() {
    if (released_) return;
    // Set first, because destroying the own node leads to OnDestroy, which calls Release again
    // when ForDemoTest is on.
    released_ = true;
    working = false;
    StopSound();
    if (sprayWaterPoint) sprayWaterPoint->Release();
    if (ojbRoot) engine::Object::Destroy(ojbRoot.Get());
    if (shower) engine::Object::Destroy(shower->GetNode());
    if (!GetNode()->IsDestroyPending()) engine::Object::Destroy(GetNode());
}

void ShowerDriver::OnDestroy() {
    // Without ForDemoTest the other objects are left alone, but the looping sound must still be
    // ended.
    if (ForDemoTest) Release();
    else StopSound();
}

void ShowerDriver::OnFixedTick() {
    if (!working) return;
    auto* cam = dynamic_cast<engine::Camera*>(m_camera.Get());
    engine::Vector2 screen;
    if (!cam || !MinigameCamera::HeldPointer(screen)) {
        StopSound();
        return;
    }
    engine::Transform* head = shower.Get();
    engine::Collider* own = head ? head->GetNode()->GetComponent<engine::Collider>() : nullptr;
    if (!own) return;
    const engine::Vector3 origin = cam->ScreenToWorldPoint(engine::Vector3(screen.x, screen.y, cam->nearClipPlane));
    engine::RaycastHit hit;
    // The first hit must be the head's own collider; another one in front blocks it. A miss only
    // skips the tick: the sound goes on until the pointer is let go.
    if (!engine::Physics::Raycast(origin, engine::Vector3(0, 0, 1), hit) || hit.collider != own) return;
    if (!playing) {
        ShowerSound::Play(soundPack, soundName);
        playing = true;
    }
    engine::Vector3 p = head->GetPosition();
    // The height limit is taken at the head's depth, since in a perspective view the same viewport
    // height lies at a different world y for each depth.
    const float depth = cam->WorldToViewportPoint(p).z;
    const float top = cam->ViewportToWorldPoint(engine::Vector3(0.5f, kTopOfView, depth)).y;
    p.x = hit.point.x;
    p.y = std::min(hit.point.y, top);
    head->SetPosition(p);
    timer += engine::Time::unscaledDeltaTime();
    if (timer >= kSprayInterval) {
        if (sprayWaterPoint) sprayWaterPoint->Spray(cam);
        // Time beyond the interval is dropped. If each tick adds 0.02, the sum passes 0.05 at
        // 0.06, so a drop comes every third tick.
        timer = 0;
    }
}

void ShowerDriver::Reflect(engine::TypeBuilder<ShowerDriver>& t) {
    using S = ShowerDriver;
    t.Base<engine::Component>()
        .Field("ForDemoTest", &S::ForDemoTest, "start by itself and clean up when destroyed")
        .Field("speed", &S::speed, "launch speed of the drops")
        .Field("G", &S::G, "gravity of the drops")
        .Field("water", &S::water, "the drop template")
        .Field("shower", &S::shower, "the shower head (with a 3D collider)")
        .Field("sprayWaterPoint", &S::sprayWaterPoint, "the nozzle")
        .Field("ojbRoot", &S::ojbRoot, "removed on release")
        .Field("soundPack", &S::soundPack, "bundle of the water sound")
        .Field("soundName", &S::soundName, "the looping water sound")
        .Field("playing", &S::playing, "the water sound plays", false)
        .Field("m_camera", &S::m_camera, "camera of the pointer", false)
        .Field("working", &S::working, "sprays while held")
        .Field("timer", &S::timer, "time since the last drop", false)
        .Method("StartShower", &S::StartShower)
        .Method("Release", &S::Release);
}

/*
 * Sends "GravityMove" events from two sources, the held finger and the device tilt, with isGravity
 * choosing between them. A press turns tilt off and a release turns it on again. Listeners get the
 * side or the tilt, and no event at all when the device is nearly level.
 */
#include "minigames/GravityCenterMove.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "services/EventMgr.h"

void GravityCenterMove::OnStart() {
    // A camera assigned beforehand wins over the search by name.
    if (localCamera) return;
    if (engine::Node* n = engine::World::Get().Scenes().FindActive("SCamera_FGO"))
        localCamera = n->GetComponent<engine::Camera>();
}

void GravityCenterMove::OnTick() {
    if (engine::Input::GetMouseButtonDown(0)) {
        isGravity = false;
        m_timer = 0;
    }
    if (engine::Input::GetMouseButton(0)) {
        m_timer += engine::Time::deltaTime();
        if (engine::Camera* cam = localCamera.Get()) {
            const float x = cam->ScreenToWorldPoint(engine::Input::MousePosition()).x;
            // World x exactly 0 counts as left and gives -1.
            EventMgr::Instance()->Send("GravityMove", engine::Value(x > 0 ? 1 : -1));
        } else if (!warnedCamera_) {
            // Logs once instead of on every held frame.
            warnedCamera_ = true;
            engine::Log::Error("GravityCenterMove: no camera \"SCamera_FGO\" for the finger side");
        }
    }
    if (engine::Input::GetMouseButtonUp(0)) {
        // Tilt is back in this very frame, since the code below still runs.
        isGravity = true;
        m_timer = 0;
    } else if (!isGravity) {
        return;
    }
    const float ax = engine::Input::Acceleration().x;
    // A tilt of 0.1 sends nothing, while -0.3 is sent as -0.3.
    if (ax > kTiltDeadZone || ax < -kTiltDeadZone) EventMgr::Instance()->Send("GravityMove", engine::Value(ax));
}

void GravityCenterMove::Reflect(engine::TypeBuilder<GravityCenterMove>& t) {
    using G = GravityCenterMove;
    t.Base<engine::Component>()
        .Field("m_timer", &G::m_timer, "seconds the finger is held")
        .Field("localCamera", &G::localCamera, "camera of \"SCamera_FGO\"")
        .Field("isGravity", &G::isGravity, "tilt steering is on");
}

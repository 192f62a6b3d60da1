// LuaCall: UI anchors, screen and viewport placement through cameras.
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "script/DoTw.h"
#include "script/LuaCall.h"

using engine::Camera;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {

// A null transform and a node without a Camera both give nullptr, so callers need one check.
Camera* CameraOf(Transform* t) { return t ? t->GetNode()->GetComponent<Camera>() : nullptr; }

}  // namespace

// Works for a RectTransform alone; other transforms are left as they are. pos.z is ignored.
void LuaCall::SetAnchorPosition(Transform* nd, const Vector3& pos) {
    if (auto* rect = dynamic_cast<engine::RectTransform*>(nd)) rect->SetAnchoredPosition(Vector2{pos.x, pos.y});
}

Vector3 LuaCall::PosToScreenVec(Transform* transform, Transform* cameraTrans) {
    Camera* cam = CameraOf(cameraTrans);
    // Returns a default vector without logging, unlike GetViewPos.
    if (!transform || !cam) return Vector3{};
    return cam->WorldToScreenPoint(transform->GetPosition());
}

Vector2 LuaCall::GetViewPos(Transform* trans, Transform* cam) {
    if (!trans) {
        // The message says that the target is null.
        engine::Log::Error("目标为空");
        return Vector2{};
    }
    if (!cam) {
        // The message says that the camera is null. Testing cam before CameraOf keeps this case
        // apart from a node without a Camera, which is reported below.
        engine::Log::Error("相机为空");
        return Vector2{};
    }
    Camera* camera = CameraOf(cam);
    if (!camera) {
        engine::Log::Error("目标没有相机组件");
        return Vector2{};
    }
    Vector3 v = camera->WorldToViewportPoint(trans->GetPosition());
    // The third component of the viewport point is dropped.
    return Vector2{v.x, v.y};
}

// When the camera or trans is missing, act is dropped without being called.
void LuaCall::ChangeViewPos(Transform* trans, Transform* cam, float x, float y, float time, ActionEx act) {
    Camera* camera = CameraOf(cam);
    if (!camera) {
        engine::Log::Error("Not find Camera");
        return;
    }
    if (!trans) return;
    Vector3 p = camera->ViewportToWorldPoint(Vector3{x, y, 0});
    trans->SetPosition(Vector3{p.x, p.y, trans->GetPosition().z});
    DoTw::DoMove(trans, Vector3{p.x, p.y, 0}, time, std::move(act));
}

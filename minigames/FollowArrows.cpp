/*
 * Turns the node toward the pointer while the button is down and hands the last computed angle to
 * a callback on release. Press and release are handled in the same tick method, and Angle carries
 * the result between them.
 */
#include "minigames/FollowArrows.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeBuilder.h"

using engine::Vector3;

void FollowArrows::OnStart() {
    if (Jantou) Jantou->GetNode()->SetActive(false);
}

void FollowArrows::OnTick() {
    if (engine::Input::GetMouseButton(0) && IsActive) {
        if (Jantou) Jantou->GetNode()->SetActive(true);
        Mouse = engine::Input::MousePosition();
        Obj = Vector3(31, 115, 0);
        Direction = Vector3(Mouse.x - Obj.x, Mouse.y - Obj.y, 0);
        // With the pointer at (131, 165) the direction is (100, 50), about 26.6 degrees, which is
        // clamped to 26.
        Angle = std::clamp(std::atan2(Direction.y, Direction.x) * 180 / 3.14, -6.0, 26.0);
        engine::Transform* t = GetNode()->GetTransform();
        Vector3 e = t->GetLocalEulerAngles();
        t->SetLocalEulerAngles(Vector3(e.x, e.y, static_cast<float>(Angle)));
    }
    if (engine::Input::GetMouseButtonUp(0)) {
        if (Jantou) Jantou->GetNode()->SetActive(false);
        if (IsActive && callBack) {
            // The local copy keeps the callback object alive while it runs, even if it installs a
            // new one through SetMouseUpAction.
            std::shared_ptr<CallBackFun> keep = callBack;
            keep->Call(engine::Value(Angle));
        }
    }
}

void FollowArrows::Reflect(engine::TypeBuilder<FollowArrows>& t) {
    using F = FollowArrows;
    t.Base<engine::Component>()
        .Field("Angle", &F::Angle, "degrees, -6..26", false)
        .Field("Direction", &F::Direction, "", false)
        .Field("Mouse", &F::Mouse, "", false)
        .Field("Obj", &F::Obj, "", false)
        .Field("Jantou", &F::Jantou, "arrow head")
        .Field("IsActive", &F::IsActive, "aiming is on")
        .Method("SetMouseUpAction", &F::SetMouseUpAction);
}

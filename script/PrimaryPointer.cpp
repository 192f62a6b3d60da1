/*
 * Polls the left mouse button first, then the touches in index order, writing z as 0 and leaving
 * `position` unchanged when it returns false.
 */
#include "script/PrimaryPointer.h"

#include "engine/input/Input.h"

bool ReadPrimaryPointer(engine::Vector3& position) {
    if (engine::Input::GetMouseButton(0)) {
        position = engine::Input::MousePosition();
        position.z = 0;
        return true;
    }
    const int touches = engine::Input::TouchCount();
    for (int i = 0; i < touches; ++i) {
        engine::Touch t = engine::Input::GetTouch(i);
        // A finger just lifted can still be listed, so it is skipped.
        if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) continue;
        position = engine::Vector3(t.position.x, t.position.y, 0);
        return true;
    }
    return false;
}

#pragma once
// The finger guides of DoTw: a finger node on a UI canvas that shows the child how to tap at a
// scene node, drag from one node to another, or draw and circle there. A new guide on the same
// finger first completes the one still showing.
//
// The finger of the newer guide has two children: 0 the tap hand, 1 the drag and draw hand (with
// a child "trial" carrying a trail and an optional child "effect"); and a child "DoCirclePoint"
// whose first child plays the clip "FingerDoCircle".
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Object;
}

class FingerGuide {
public:
    // The older guide. startp, endp: nodes whose world positions are shown through `cam` (see
    // TweenTargets::CameraOf); off: added in canvas units. Nothing when the finger, startp, the
    // canvas or a camera is missing.
    static void Show(engine::Object* finger, engine::Object* startp, engine::Object* endp, engine::Object* cam,
                     const engine::Vector3& off);
    // The newer guide: tap (no endp, not painting), drag (endp), draw (painting with a colour
    // text) or circle (painting without one, the circle scaled by `scale`).
    static void ShowNew(engine::Object* finger, engine::Object* startp, engine::Object* endp, engine::Object* cam,
                        const engine::Vector3& off, bool isPaint, const std::string& drawColor, float scale);
};

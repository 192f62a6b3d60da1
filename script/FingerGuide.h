#pragma once
// The finger guide of DoTw.DoFinger: shows a finger node on a UI canvas tapping at a scene node
// (a fade-in and a small press pulse) or dragging from one node to another, then hides it. A new
// guide on the same finger first completes the one still showing.
#include "engine/core/Math.h"

namespace engine {
class Object;
}

class FingerGuide {
public:
    // finger: a UI node under a canvas; startp, endp: nodes whose world positions are shown
    // through `cam` (see TweenTargets::CameraOf); off: added in canvas units. Nothing when the
    // finger, startp, the canvas or a camera is missing.
    static void Show(engine::Object* finger, engine::Object* startp, engine::Object* endp, engine::Object* cam,
                     const engine::Vector3& off);
};

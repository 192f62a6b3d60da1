#pragma once
// The steering model the side-scrolling runners share: drift right with the camera, steer
// toward the held finger, keep inside a band of the view and push the camera on when the
// character reaches the catch-up point. Each runner keeps its own fields and passes them in.
#include "engine/core/Math.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

class RunnerSteer {
public:
    struct State {
        engine::Vector3& lastTargetPos;
        bool& addtiveMove;
    };
    // World point of a viewport point at the character's depth.
    static engine::Vector3 ViewToWorld(engine::Camera* cam, engine::Transform* me, float vx, float vy);
    // Steps 1 (drift of character and camera), 2 (the held pointer's target).
    static void Drift(engine::Transform* me, engine::Camera* cam, float speed, float dt);
    static bool PointerTarget(engine::Camera* cam, bool canOperation, engine::Transform* me, State s);
    // Step 4: the move toward the target, or its end within 1 unit.
    static void Steer(engine::Transform* me, State s, float addtiveSpeed, float dt);
    // Step 6: true when the character is beyond the catch-up x (the camera was pushed on).
    static bool Horizontal(engine::Transform* me, engine::Camera* cam, float lowX, float catchX, float addtiveSpeed, float dt,
                           bool* clampedLeft);
    // Step 7, with no upper limit when hasUpper is false.
    static void Vertical(engine::Transform* me, float lowY, bool hasUpper, float highY);
    // Steps 5 to 7 with the band of viewport points: `upperY` (null: no upper limit) and the
    // catch-up point (v, v). Returns whether the camera was pushed on.
    static bool Limit(engine::Transform* me, engine::Camera* cam, const engine::Vector2& border, const float* upperY,
                      float catchV, float addtiveSpeed, float dt, bool* clampedLeft);
    // Whether the runner's numbers can move it: finite speeds of at least 0 and a band whose
    // upper limit (when there is one) is not below its lower one. Otherwise one error line
    // naming `who` (`warned` remembers it was written) and nothing moves.
    static bool NumbersOk(const char* who, float speed, float addtiveSpeed, const engine::Vector2& border,
                          const float* upperY, bool& warned);
    // The camera of a node, or null with the error line "There is no Camera Component".
    static engine::Camera* CameraOf(engine::Transform* node);
};

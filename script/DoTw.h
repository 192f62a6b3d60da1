#pragma once
// The tween facade of scripts and components: ready-made moves, scales, turns, fades and colours
// of nodes, delayed and repeated calls, and the finger guide. Each operation starts one tween
// (or a short sequence) on game time and, where it takes a callback, calls it once when the
// motion completes; a killed tween does not call back unless killed with completing.
//
// Node arguments accept a node, its placement or any of its components. A missing node (or a
// node without the component an operation drives) makes the operation do nothing and return no
// tween, unless noted. Returned tweens can be paused, resumed and killed (PauseTween, PlayTween).
#include <string>
#include <vector>

#include "boot/ActionEx.h"
#include "engine/core/Math.h"
#include "engine/reflect/Value.h"
#include "engine/tween/Tween.h"

namespace engine {
class Object;
class TypeRegistry;
}  // namespace engine

class DoTw {
public:
    // The dummy value that delayed and repeated calls animate; its value means nothing.
    static float timeCount;

    // --- Timing ---
    static engine::Tween DelayCall(float time, ActionEx act);
    // Calls `act` every `time` seconds, `loops` times (-1: until killed).
    static engine::Tween LoopCall(float time, ActionEx act, int loops);
    // `cb` gets the current value (a number) after every change, `endCb` nothing at the end.
    static engine::Tween DoWithFloat(float start, float endValue, float time, ActionEx cb, ActionEx endCb);
    static void PauseTween(engine::Tween tween, bool isKill);
    static void PlayTween(engine::Tween tween);
    // Completes, then kills, every tween on the node (its placement and components).
    static void DoKillAll(engine::Object* ts);
    // Kills every tween on the node, completing them first (their callbacks run) with
    // `complete`, or stopping them where they are without.
    static void DoKill(engine::Object* ts, bool complete);

    // --- Movement ---
    static engine::Tween DoMove(engine::Object* ts, const engine::Vector3& dst, float time, ActionEx act);
    static engine::Tween DoLocalMove(engine::Object* ts, const engine::Vector3& dst, float time, ActionEx act);
    // Anchored position of the node's UI rectangle; without one, the error line "目标物体为空".
    static engine::Tween DoRectMove(engine::Object* ts, const engine::Vector2& dst, float time, ActionEx act);
    static engine::Tween DoMoveBy(engine::Object* ts, const engine::Vector3& off, float time, ActionEx act);
    static engine::Tween DoMoveClone(engine::Object* ts, engine::Object* dst, float time, ActionEx act);
    // Then act(target, trans).
    static engine::Tween TweenForward(engine::Object* trans, const engine::Vector3& forwad, float distance,
                                      float duration, ActionExWithTar act, engine::Value target);
    static engine::Tween DoMoveAttach(engine::Object* ts, engine::Object* dst, float time, bool attach, ActionEx act,
                                      int EaseType);
    static engine::Tween DoJumpAttach(engine::Object* ts, engine::Object* dst, float height, float time, bool attach,
                                      ActionEx act);
    static engine::Tween DoJumpAttach2(engine::Object* ts, engine::Object* dst, float height, float time,
                                       bool attach, ActionEx act);
    static engine::Tween DoPath(engine::Object* ts, const std::vector<engine::Vector3>& path, float time,
                                int withCurves, ActionEx act);
    static engine::Tween DoLocalPath(engine::Object* ts, const std::vector<engine::Vector3>& path, float time,
                                     bool withRotate, ActionEx act, int withCurves);

    // --- Scale and rotation ---
    // Factors of the current local scale: set to current × start, then to current × end.
    static engine::Tween DoScale(engine::Object* ts, float start, float end, float time, ActionEx act);
    static engine::Tween DoScaleVec(engine::Object* ts, const engine::Vector3& scale, float time, ActionEx act);
    static engine::Tween DoScaleX(engine::Object* trans, float endValue, float dur, ActionEx act);
    static engine::Tween DoScaleY(engine::Object* trans, float endValue, float dur, ActionEx act);
    // `loop` pulses (negative: until killed) of × `scale` in 0.2 s and back in 0.3 s.
    static engine::Tween DoBreath(engine::Object* nd, int loop, float scale);
    static engine::Tween DoShake(engine::Object* trans, float time, float strength);
    static engine::Tween DoRotateZ(engine::Object* trans, float range, float costTime);
    // Turns the node's direction `face` towards `dest`.
    static engine::Tween RotateTo(engine::Object* ts, engine::Object* dest, float time, const engine::Vector3& face);
    static engine::Tween RotateToVec(engine::Object* ts, const engine::Vector3& v, float time);
    static engine::Tween RotateCircle(engine::Object* ts, const engine::Vector3& v, float time);
    // axis: 0 none, 2 x, 4 y, 8 z, 16 w (other numbers: none).
    static engine::Tween DoLookAt(engine::Object* trans, const engine::Vector3& tar, float time, int axis,
                                  const engine::Vector3& up);

    // --- Fades and colours ---
    static engine::Tween DoFade(engine::Object* trans, float start, float end, float time, ActionEx act);
    // Fades the node and every active node below it; act(target) once after `time` seconds.
    static void DoFadeWithChildren(engine::Object* trans, float start, float end, float time, ActionEx act,
                                   engine::Value target);
    static engine::Tween DoColor(engine::Object* trans, const engine::Vector3& color, float time, float alpha,
                                 ActionEx act);
    static void FadeColorFromTo(engine::Object* trans, const std::string& from, const std::string& to, float time,
                                ActionEx act);
    // `start` < 0 keeps the current value as the start.
    static engine::Tween DoFillAmount(engine::Object* nd, float start, float end, float time);
    static engine::Tween DoSliderValue(engine::Object* nd, float start, float end, float time);
    // Width / height of the drawn size of the node's sprite renderer.
    static engine::Tween DoProressX(engine::Object* nd, float val, float time);
    static engine::Tween DoProressY(engine::Object* nd, float val, float time);

    // --- Guides and lines ---
    // The finger guides (see FingerGuide): a tap at `startp`, a drag from `startp` to `endp`, and
    // for the newer one drawing (isPaint with a colour text) or circling (isPaint without).
    // `scale` sizes the circle; without one, 1.
    static void DoNewFinger(engine::Object* finger, engine::Object* startp, engine::Object* endp, engine::Object* cam,
                            const engine::Vector3& off, bool isPaint, const std::string& drawColor,
                            engine::Value scale);
    static void DoFinger(engine::Object* finger, engine::Object* startp, engine::Object* endp, engine::Object* cam,
                         const engine::Vector3& off);
    static engine::Tween DrawLine(engine::Object* parent, engine::Object* line, const engine::Vector3& p1,
                                  const engine::Vector3& p2, float time, ActionEx act);
    static engine::Vector2 WorldToUiCanvasPosition(engine::Object* canvasRectTransform, engine::Object* camera,
                                                   const engine::Vector3& worldPosition);
    static engine::Vector2 World2UI(const engine::Vector3& worldPos);

    // Makes "DoTw" known to scripts.
    static void Register(engine::TypeRegistry& registry);
};

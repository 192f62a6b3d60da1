/*
 * Drives a flying image from its tick: first the delayed steps that are due, then spin and
 * movement, then the test whether a new press lands on it. A hit calls Act at once and schedules
 * PlayParticle, which stops the flight, hides the picture and schedules the destruction of the
 * node. The life time uses the same scheduler, so a pop can cancel it and set its own end.
 */
#include "drawing/ImgObj.h"

#include <cmath>

#include "boot/RunEnv.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "interaction/MultiTouchManager.h"
#include "script/DoTw.h"
#include "script/LuaCall.h"

using engine::Vector2;
using engine::Vector3;

void ImgObj::SetSpeed(const Vector2& speed, float rotateSpeed) {
    Speed = speed;
    RotateSpeed = rotateSpeed;
}

// Schedules the fade at the end of the life and the destruction after the fade: with lifeTime 3
// and fadeTime 0.5 the fade starts at 3 s and the node goes at 3.5 s. Negative, infinite or NaN
// times count as 0, and a fade of 0 schedules no fade step.
void ImgObj::SetLifeTime(float lifeTime, float fadeTime) {
    const double now = engine::Time::time();
    const float life = std::isfinite(lifeTime) && lifeTime > 0 ? lifeTime : 0;
    const float fade = std::isfinite(fadeTime) && fadeTime > 0 ? fadeTime : 0;
    // The steps hold a Ref and test it when they run, because the object may be gone by then.
    engine::Ref<ImgObj> self(this);
    if (fade > 0)
        steps_.After(now, life, [self, fade] {
            if (ImgObj* o = self.Get()) DoTw::DoFade(o->GetNode()->GetTransform(), 1, 0, fade, ActionEx());
        });
    steps_.After(now, life + fade, [self] {
        if (ImgObj* o = self.Get()) o->DestroySelf();
    });
}

void ImgObj::DestroySelf() { engine::Object::Destroy(GetNode()); }

// A world image has no rectangle, so its projected centre is compared with the pointer: an offset
// of (30, 39) is about 49.2 pixels and hits, while (30, 40) is exactly 50 and misses.
bool ImgObj::Hit(const Vector2& screen) {
    auto* cam = dynamic_cast<engine::Camera*>(RunEnv::ResolveCamera(SCamera));
    engine::Transform* t = GetNode()->GetTransform();
    if (auto* rect = dynamic_cast<engine::RectTransform*>(t)) {
        engine::Canvas* canvas = GetNode()->GetComponentInParent<engine::Canvas>();
        // An overlay canvas is drawn straight in screen space, so its rectangle is tested without
        // a camera.
        const engine::Camera* uiCam = canvas && canvas->DrawsAsOverlay() ? nullptr : cam;
        return engine::RectTransformUtility::RectangleContainsScreenPoint(rect, screen, uiCam);
    }
    if (!cam) return false;
    Vector3 p = cam->WorldToScreenPoint(t->GetPosition());
    const float dx = p.x - screen.x, dy = p.y - screen.y;
    return std::sqrt(dx * dx + dy * dy) < 50;
}

void ImgObj::OnTick() {
    steps_.Run(engine::Time::time());
    // A step run just above may have been DestroySelf, so nothing below may touch a node that is
    // about to go.
    if (!GetNode() || GetNode()->IsDestroyPending()) return;
    const float dt = engine::Time::deltaTime();
    engine::Transform* t = GetNode()->GetTransform();
    Vector3 e = t->GetEulerAngles();
    t->SetEulerAngles(Vector3(e.x, e.y, e.z + RotateSpeed * dt));
    Speed = Speed + Acc * dt;
    const Vector2 step = (Speed + Acc * dt) * dt;
    t->SetPosition(t->GetPosition() + Vector3(step.x, step.y, 0));

    if (!TouchActive || popped_) return;
    bool pressed = false;
    Vector2 screen;
    if (MultiTouchManager::IsTouchPlatform()) {
        for (int i = 0; i < engine::Input::TouchCount() && !pressed; ++i) {
            engine::Touch touch = engine::Input::GetTouch(i);
            // Only a finger that lands in this frame counts, so one that is held or slides onto
            // the image does not tap it.
            if (touch.phase == engine::TouchPhase::Began) {
                pressed = true;
                screen = touch.position;
            }
        }
    } else if (engine::Input::GetMouseButtonDown(0)) {
        pressed = true;
        Vector3 m = engine::Input::MousePosition();
        screen = Vector2(m.x, m.y);
    }
    if (!pressed || !Hit(screen)) return;
    // Tapped: the callback runs once, however long the pop takes.
    TouchActive = false;
    if (Act) Act();
    engine::Ref<ImgObj> self(this);
    // The image flies on for 0.1 s before it pops, and life-time steps that fall due in between
    // still run.
    steps_.After(engine::Time::time(), 0.1, [self] {
        if (ImgObj* o = self.Get()) o->PlayParticle();
    });
}

// Can be called by a script as well as by a tap; popped_ makes a second call do nothing. The node
// itself has to stay alive, since its particle system plays on after the picture is hidden.
void ImgObj::PlayParticle() {
    if (popped_) return;
    popped_ = true;
    TouchActive = false;
    Speed = Vector2(0, 0);
    Acc = Vector2(0, 0);
    engine::Node* node = GetNode();
    if (auto* col = node->GetComponent<engine::Collider2D>()) col->SetEnabled(false);
    if (auto* sprite = node->GetComponent<engine::SpriteRenderer>())
        sprite->SetEnabled(false);
    else
        LuaCall::DestroyAllChildren(node->GetTransform());
    if (auto* ps = node->GetComponent<engine::ParticleSystem>()) ps->Play();
    // The life-time steps give way to the pop's own end.
    steps_.CancelAll();
    engine::Ref<ImgObj> self(this);
    // This must come after CancelAll, which would otherwise drop this step too and leave the node
    // in the scene. After a tap the method itself runs inside steps_.Run, so the scheduler has to
    // allow cancelling and adding during a run.
    steps_.After(engine::Time::time(), 2.0, [self] {
        if (ImgObj* o = self.Get()) o->DestroySelf();
    });
}

void ImgObj::Reflect(engine::TypeBuilder<ImgObj>& t) {
    t.Base<engine::Component>()
        .Field("Speed", &ImgObj::Speed, "units per second")
        .Field("RotateSpeed", &ImgObj::RotateSpeed, "degrees per second")
        .Field("Acc", &ImgObj::Acc, "units per second squared")
        .Field("TouchActive", &ImgObj::TouchActive, "the image can be tapped")
        .Field("SCamera", &ImgObj::SCamera, "camera for tap tests (else the scene or main camera)")
        .Method("SetSpeed", &ImgObj::SetSpeed)
        .Method("SetAcc", &ImgObj::SetAcc)
        .Method("SetLifeTime", &ImgObj::SetLifeTime)
        .Method("PlayParticle", &ImgObj::PlayParticle)
        .Method("DestroySelf", &ImgObj::DestroySelf);
}

/*
 * Carries a food item through its pooled life: CreateCake spawns it beside the eater, OnEnable
 * resets it, and a contact, a finished flight or too great a distance ends it. canEat splits the
 * behaviour, since an edible item waits to be touched while another one flees. eating_ holds off
 * further contacts and the distance checks while the item slides into the eater. UnSpwanSelf is
 * the shared way out for eaten, escaped and distant items.
 */
#include "minigames/Cake.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/TypeBuilder.h"
#include "minigames/MiniSkel.h"
#include "script/DoTw.h"
#include "services/EventMgr.h"
#include "services/ObjectPoolManager.h"

using engine::Transform;
using engine::Vector3;

void Cake::OnCreate() {
    engine::Node* n = GetNode();
    skAnim = MiniSkel::Find(n);
    // The circle is the second child by position; with fewer children the reference stays empty
    // and ShowCircle does nothing.
    if (n->GetChildCount() > 1) cirCleEff = n->GetTransform()->GetChild(1);
}

void Cake::ShowCircle(bool on) {
    if (Transform* c = cirCleEff.Get()) c->GetNode()->SetActive(on);
}

Cake* Cake::CreateCake(engine::Object* templateObject, engine::Object* parent, float x, float y, float z, bool canEat) {
    // The final position depends on mainPlayer of the spawned item itself, so it is spawned far
    // away first and placed afterwards.
    engine::Node* n = ObjectPoolManager::Instance()->Spawn(templateObject, Vector3(-10000, 0, 0), engine::Quaternion::Identity(), parent);
    if (!n) return nullptr;
    Cake* cake = n->GetComponent<Cake>();
    if (!cake) {
        engine::Log::Error("Cake.CreateCake: the template has no Cake");
        ObjectPoolManager::Instance()->Unspawn(n);
        return nullptr;
    }
    if (Transform* eater = cake->mainPlayer.Get())
        n->GetTransform()->SetPosition(eater->GetPosition() + Vector3(x, y, z));
    else
        engine::Log::Error("Cake.CreateCake: the item has no mainPlayer");
    cake->canEat = canEat;
    n->SetActive(true);
    return cake;
}

// An eaten item returns shrunk to 0.1 and with eating_ set, so both are reset for its next use.
void Cake::OnEnable() {
    eating_ = false;
    ShowCircle(true);
    GetNode()->GetTransform()->SetLocalScale(Vector3(1, 1, 1));
    if (!closeEyeAnim.empty()) MiniSkel::SetAnimation(skAnim.Get(), 0, closeEyeAnim, false);
}

void Cake::OnDisable() {
    eat_.Kill();
    shrink_.Kill();
    flight_.Kill();
}

void Cake::OnTriggerEnter2D(engine::Collider2D* other) {
    ShowCircle(true);
    Transform* eater = mainPlayer.Get();
    // Without the eating_ test, a second contact during the half-second slide would start it again
    // and send "EvtEat" twice.
    if (!canEat || !eater || !other || other->GetNode() != eater->GetNode() || eating_) return;
    const int type = static_cast<int>(cakeType);
    if (cakeType == CakeType::Surprise) {
        GetNode()->SetActive(false);
    } else if (cakeType != CakeType::NotEat) {
        eating_ = true;
        flight_.Kill();
        Transform* t = GetNode()->GetTransform();
        shrink_ = DoTw::DoScaleVec(t, Vector3(0.1f, 0.1f, 0.1f), 0.5f, {});
        // As a child of the eater, the item can move to local zero and still arrive when the eater
        // moves on meanwhile.
        t->SetParent(eater, true);
        engine::Ref<Cake> self(this);
        eat_ = DoTw::DoLocalMove(t, Vector3::Zero(), 0.5f, ActionEx([self, type](engine::Value) {
            Cake* c = self.Get();
            if (!c) return;
            // The type was captured by value, so the event needs nothing from the item after it
            // has been pooled or destroyed.
            c->UnSpwanSelf();
            EventMgr::Instance()->Send("EvtAddBody", engine::Value(type));
        }));
    }
    EventMgr::Instance()->Send("EvtEat", engine::Value(type));
}

void Cake::OnTick() {
    if (disapearX < 0 || eating_) return;
    Transform* eater = mainPlayer.Get();
    if (!eater) return;
    const Vector3 d = eater->GetPosition() - GetNode()->GetTransform()->GetPosition();
    // The limit is compared with a squared length: the default 9 means 3 units.
    if (!canEat && d.SqrMagnitude() <= escapeDistance) {
        ShowCircle(false);
        Flee();
    }
    // One axis is enough: with limits 22 and 15, an eater 5 across and 16 up sends the item away.
    if (std::abs(d.x) > disapearX || std::abs(d.y) > disapearY) UnSpwanSelf();
}

void Cake::Flee() {
    if (!walkAnim.empty()) MiniSkel::SetAnimation(skAnim.Get(), 0, walkAnim, true);
    Transform* t = GetNode()->GetTransform();
    const Vector3 p = t->GetPosition();
    // The goal lies three gaps further along the line away from the eater: an item at x 4 with the
    // eater at x 2 heads for x 10. The caller must have checked mainPlayer.
    const Vector3 to = p + (p - mainPlayer->GetPosition()) * 3.f;
    engine::Ref<Cake> self(this);
    // Each frame close to the eater starts the flight again from where the item is.
    flight_.Kill();
    flight_ = DoTw::DoMove(t, to, escapeSpeed > 0 ? escapeSpeed : 0.f, ActionEx([self](engine::Value) {
        if (Cake* c = self.Get()) c->UnSpwanSelf();
    }));
}

void Cake::UnSpwanSelf() {
    engine::Node* n = GetNode();
    if (disapearX < 0) {
        engine::Object::Destroy(n);
        return;
    }
    if (!n->GetActiveSelf()) return;  // already back in the pool
    ObjectPoolManager::Instance()->Unspawn(n);
    EventMgr::Instance()->Send("EvtCakeRestore", engine::Value(static_cast<engine::Object*>(this)));
}

void Cake::Reflect(engine::TypeBuilder<Cake>& t) {
    using C = Cake;
    t.Base<engine::Component>()
        .Field("mainPlayer", &C::mainPlayer, "the eater")
        .Field("cakeType", &C::cakeType, "Like3 0, Is3 1, Normal 2, Surprise 3, NotEat 4")
        .Field("flySpeed", &C::flySpeed, "informational")
        .Field("escapeSpeed", &C::escapeSpeed, "seconds of the flight")
        .Field("escapeDistance", &C::escapeDistance, "squared distance that makes it flee")
        .Field("openEyeAnimName", &C::openEyeAnimName, "informational")
        .Field("closeEyeAnim", &C::closeEyeAnim, "")
        .Field("walkAnim", &C::walkAnim, "")
        .Field("disapearX", &C::disapearX, "goes away this far from the eater (negative: never; destroyed)")
        .Field("disapearY", &C::disapearY, "")
        .Field("canEat", &C::canEat, "the eater may eat it")
        .Field("skAnim", &C::skAnim, "", false)
        .Field("cirCleEff", &C::cirCleEff, "", false)
        .StaticMethod("CreateCake", &C::CreateCake)
        .Method("UnSpwanSelf", &C::UnSpwanSelf);
}

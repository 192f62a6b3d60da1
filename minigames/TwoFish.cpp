/*
 * Runs a fish as a state machine whose moves are tweens: entering, roaming, being caught, escaping
 * and leaving. Bus events and taps change the state, ChangeState picks a destination and starts a
 * move, and the end of that move usually selects the next state. tarPos is the shared destination,
 * so it must be set before Face and ResetTweens read it. One tween slot holds the current move or
 * wait, and it is killed before a new one starts.
 */
#include "minigames/TwoFish.h"

#include <cmath>
#include <memory>

#include "boot/RunEnv.h"
#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/lua/LuaEnv.h"
#include "engine/reflect/TypeBuilder.h"
#include "minigames/CatchInfo.h"
#include "minigames/MiniRandom.h"
#include "minigames/MiniSkel.h"
#include "script/DoTw.h"
#include "services/EventMgr.h"
#include "services/EvtParam.h"

using engine::Transform;
using engine::Vector3;

void TwoFish::OnCreate() {
    Transform* t = GetNode()->GetTransform();
    // The starting place and size are recorded before anything moves the fish, as ResetPos and
    // FishOut return to them.
    startPos = t->GetLocalPosition();
    startScale = t->GetLocalScale();
    t->SetLocalEulerAngles(Vector3::Zero());
    ResetPos();
}

void TwoFish::OnStart() {
    skelAnim = MiniSkel::Find(GetNode());
    // The script global may hold either a transform or a node; any other value leaves netbag as it
    // was.
    engine::Value nb = RunEnv::GetLuaEnv().Get("NetBag");
    if (auto* t = nb.As<Transform>())
        netbag = t;
    else if (auto* n = nb.As<engine::Node>())
        netbag = n->GetTransform();
    started_ = true;
}

void TwoFish::OnEnable() {
    // Each handler resolves this reference when the event arrives, so an event that comes after
    // the fish is gone does nothing.
    engine::Ref<TwoFish> self(this);
    const engine::Value me(static_cast<engine::Object*>(this));
    auto* bus = EventMgr::Instance();
    bus->Reg("EvtFishStart", EventHandlerDelegate([self](EvtParam&) {
        if (TwoFish* f = self.Get()) f->ChangeState(EFishState::Enter);
    }), me);
    bus->Reg("EvtOpenNetBag", EventHandlerDelegate([self](EvtParam&) {
        if (TwoFish* f = self.Get()) f->OpenNetBag();
    }), me);
    bus->Reg("EvtFishOut", EventHandlerDelegate([self](EvtParam&) {
        if (TwoFish* f = self.Get()) f->FishOut();
    }), me);
}

void TwoFish::OnDisable() {
    if (auto* bus = EventMgr::Peek()) bus->UnRegAll(engine::Value(static_cast<engine::Object*>(this)));
    // A disabled fish stops where its start is; a running move would carry it off again.
    tween.Kill();
    tweenScale.Kill();
    // The reset comes after both kills, so no running tween can overwrite the restored position
    // and scale.
    ResetPos();
}

void TwoFish::OnDestroy() {
    if (auto* bus = EventMgr::Peek()) bus->UnRegAll(engine::Value(static_cast<engine::Object*>(this)));
    tween.Kill();
    tweenScale.Kill();
}

void TwoFish::ResetPos() {
    Transform* t = GetNode()->GetTransform();
    t->SetLocalScale(startScale);
    t->SetLocalPosition(startPos);
}

void TwoFish::Send(const char* name, engine::Value data) { EventMgr::Instance()->Send(name, data); }

// Guards the divisors of the move times: zero, negative and non-finite values are logged and
// replaced by 1, so a duration stays finite.
float TwoFish::Checked(float v, const char* what) {
    if (std::isfinite(v) && v > 0) return v;
    engine::Log::Error(std::string("TwoFish: ") + what + " must be a positive number; 1 is used");
    return 1.f;
}

void TwoFish::SwimAnim() {
    if (skelAnim && !swinAnimName.empty()) MiniSkel::SetAnimation(skelAnim.Get(), 0, swinAnimName, true);
}

void TwoFish::CaughtAnim() {
    if (skelAnim && !catcheAnimName.empty()) MiniSkel::SetAnimation(skelAnim.Get(), 0, catcheAnimName, true);
}

void TwoFish::RandomSpot() {
    const float u = MiniRandom::Range(0.f, 1.f), v = MiniRandom::Range(0.f, 1.f);
    // Maps two numbers from 0 to 1 onto the roaming area. With moveMaxX = 5, u = 0.75 gives x =
    // 2.5 and u = 0 gives -5.
    tarPos = Vector3(u * 2 * moveMaxX - moveMaxX, v * (moveMaxY - moveMinY) + moveMinY, 0);
}

void TwoFish::Face() {
    Transform* t = GetNode()->GetTransform();
    Transform* skel = skelAnim ? skelAnim->GetNode()->GetTransform() : nullptr;
    // The unturned picture is used for a target to the left or straight above or below; a target
    // to the right turns it by 180 degrees about y.
    const bool right = tarPos.x > t->GetLocalPosition().x;
    // When the skeleton sits on its own node, only that node is turned and the fish node is kept
    // straight. Otherwise the fish node turns itself.
    if (skel && skel != t) {
        skel->SetLocalEulerAngles(right ? Vector3(0, 180, 0) : Vector3::Zero());
        t->SetLocalEulerAngles(Vector3::Zero());
    } else {
        t->SetLocalEulerAngles(right ? Vector3(0, 180, 0) : Vector3::Zero());
    }
}

// Stops both tweens and returns the planar distance to tarPos divided by swimSpeed, that is, a
// time at speed factor 1. A distance of 6 with swimSpeed 2 gives 3; z is not counted.
float TwoFish::ResetTweens() {
    tween.Kill();
    tweenScale.Kill();
    const Vector3 p = GetNode()->GetTransform()->GetLocalPosition();
    const float dx = tarPos.x - p.x, dy = tarPos.y - p.y;
    return std::sqrt(dx * dx + dy * dy) / Checked(swimSpeed, "swimSpeed");
}

// The speed is a factor on top of swimSpeed: a base time of 3 becomes 1 at factor 3. On arrival
// the given function runs, or, if it is empty, the fish goes on roaming.
void TwoFish::SwimTo(float speed, std::function<void(TwoFish&)> then) {
    const float d = ResetTweens();
    Face();
    engine::Ref<TwoFish> self(this);
    tween = DoTw::DoLocalMove(GetNode()->GetTransform(), tarPos, d / Checked(speed, "the swimming speed"),
                              ActionEx([self, then](engine::Value) {
                                  TwoFish* f = self.Get();
                                  if (!f) return;
                                  if (then)
                                      then(*f);
                                  else
                                      f->ChangeState(EFishState::Swiming);
                              }));
}

void TwoFish::ChangeState(EFishState s) {
    // The state is stored before the work begins, so the callbacks started below compare against
    // the new one.
    curState = s;
    switch (s) {
        case EFishState::Enter:
            SwimAnim();
            RandomSpot();
            // The height stays random, but the fish always enters toward the right edge of its
            // area.
            tarPos.x = moveMaxX;
            ResetTweens();
            // On arrival a fish without a skeleton goes to Flow and stays in place; one with a
            // skeleton starts to roam.
            SwimTo(escapeSpeed * 0.5f, [](TwoFish& f) { f.ChangeState(f.skelAnim ? EFishState::Swiming : EFishState::Flow); });
            break;
        case EFishState::Swiming:
            SwimAnim();
            RandomSpot();
            // The empty function leads back to this state on arrival, so the fish roams from spot
            // to spot until something else changes the state or kills the move.
            SwimTo(1.f, nullptr);
            break;
        case EFishState::Flow:
            // The fish idles where it is: a move under way would carry it off and roam again.
            tween.Kill();
            tweenScale.Kill();
            SwimAnim();
            if (auto* anim = GetNode()->GetComponentInChildren<engine::Animation>()) anim->Play(swinAnimName);
            break;
        // This state only sets the destination and stops the fish; the pull to the net waits for
        // OpenNetBag.
        case EFishState::Catching: {
            CaughtAnim();
            Transform* c = tarTrans.Get();
            if (!c) {
                // Without a catch point the fish is caught where it is, not at an old roaming spot.
                engine::Log::Error("TwoFish: no catch point (tarTrans)");
                tarPos = GetNode()->GetTransform()->GetLocalPosition();
            } else {
                const Vector3 cp = c->GetLocalPosition();
                Vector3 parent = c->GetParent() ? c->GetParent()->GetLocalPosition() : Vector3::Zero();
                // The local positions of the catch point and its parent are added: (1, 2) under a
                // parent at (3, 0) gives x 4 and y 2.
                tarPos = Vector3(cp.x, cp.y, GetNode()->GetTransform()->GetLocalPosition().z) + parent;
            }
            Face();
            // Without this, the roaming move would end later and its callback would put the fish
            // back into Swiming.
            tween.Kill();
            break;
        }
        case EFishState::Escape:
            // Both ways of escaping send the same event. With canEscape it is sent after the
            // animation and before the fish swims off; without it, only after a quick dash to a
            // random spot, where roaming starts again.
            if (canEscape) {
                engine::Ref<TwoFish> self(this);
                ActionEx back([self](engine::Value) {
                    TwoFish* f = self.Get();
                    // The state may have changed during the wait, and then the planned escape is
                    // dropped.
                    if (!f || f->curState != EFishState::Escape) return;
                    f->Send("EvtOnFishEscape", engine::Value(static_cast<engine::Object*>(f->GetNode())));
                    const Vector3 p = f->GetNode()->GetTransform()->GetLocalPosition();
                    // The fish keeps its height and depth and heads left to local x = -30.
                    f->tarPos = Vector3(-30, p.y, p.z);
                    f->SwimTo(f->escapeSpeed, nullptr);
                });
                // The caught animation plays once on track 0; the escape goes on when it ends (at
                // once without a skeletal runtime to play it).
                MiniSkel::SetAnimation(skelAnim.Get(), 0, catcheAnimName, false);
                const float wait = MiniSkel::Duration(skelAnim.Get(), catcheAnimName);
                tween.Kill();
                tween = DoTw::DelayCall(wait, back);
            } else {
                SwimAnim();
                RandomSpot();
                SwimTo(escapeSpeed, [](TwoFish& f) {
                    f.Send("EvtOnFishEscape", engine::Value(static_cast<engine::Object*>(f.GetNode())));
                    f.ChangeState(EFishState::Swiming);
                });
            }
            break;
        case EFishState::Over:
            break;
    }
}

void TwoFish::OnMouseUp(const engine::ColliderPointer&) {
    // The state changes before the event goes out, so a listener that opens the net at once
    // already finds the fish in Catching.
    ChangeState(canCatch ? EFishState::Catching : EFishState::Escape);
    auto info = std::make_shared<CatchInfo>();
    info->fish = GetNode();
    info->catchSuc = canCatch;
    Send("EvtOnClickFish", engine::Value(info));
}

void TwoFish::OpenNetBag() {
    // Only a caught fish has the catch point in tarPos; in other states the event is ignored.
    if (curState != EFishState::Catching) return;
    const float d = ResetTweens();
    // The same time drives both the shrink and the move, so they end together. As ResetTweens has
    // already divided by swimSpeed, a faster fish also reaches the net sooner.
    const float time = d / kNetSpeed;
    Transform* t = GetNode()->GetTransform();
    tweenScale = DoTw::DoScaleVec(t, Vector3(kCaughtScale, kCaughtScale, kCaughtScale), time, {});
    engine::Ref<TwoFish> self(this);
    tween = DoTw::DoLocalMove(t, tarPos, time, ActionEx([self](engine::Value) {
        TwoFish* f = self.Get();
        if (!f) return;
        // Set directly, because the Over case of ChangeState has no work to do. The event follows
        // last, when listeners find the fish inactive and in its final state.
        f->curState = EFishState::Over;
        f->tweenScale = {};
        engine::Node* n = f->GetNode();
        n->SetActive(false);
        f->Send("EventOnCatchFish", engine::Value(static_cast<engine::Object*>(n)));
    }));
}

void TwoFish::FishOut() {
    // Only a roaming fish leaves; one that is caught, escaping or idle ignores the event.
    if (curState != EFishState::Swiming) return;
    SwimAnim();
    tarPos = startPos;
    Face();
    // This also kills the roaming move, whose end would otherwise choose a new spot and cancel the
    // way home.
    const float d = ResetTweens();
    // No completion action is given, so the fish stays at its start and curState remains Swiming.
    tween = DoTw::DoLocalMove(GetNode()->GetTransform(), startPos, d / Checked(escapeSpeed, "escapeSpeed"), {});
}

void TwoFish::Reflect(engine::TypeBuilder<TwoFish>& t) {
    using F = TwoFish;
    t.Base<engine::Component>()
        .Field("moveMinY", &F::moveMinY, "lowest random spot (local)")
        .Field("moveMaxY", &F::moveMaxY, "highest random spot (local)")
        .Field("moveMaxX", &F::moveMaxX, "random spots within +-moveMaxX; entering goes to +moveMaxX")
        .Field("swinAnimName", &F::swinAnimName, "swim animation")
        .Field("catcheAnimName", &F::catcheAnimName, "caught animation")
        .Field("tarTrans", &F::tarTrans, "the net's catch point")
        .Field("swimSpeed", &F::swimSpeed, "durations are distance / swimSpeed")
        .Field("escapeSpeed", &F::escapeSpeed, "speed factor of entering (half), escaping and leaving")
        .Field("canCatch", &F::canCatch, "a tap catches the fish")
        .Field("canEscape", &F::canEscape, "the escape leaves the pond")
        .Field("startPos", &F::startPos, "", false)
        .Field("startScale", &F::startScale, "", false)
        .Field("tarPos", &F::tarPos, "current destination (local)", false)
        .Field("moveDelta", &F::moveDelta, "informational", false)
        .Field("localRotation", &F::localRotation, "informational", false)
        .Field("minSqrDis", &F::minSqrDis, "informational")
        .Field("skelAnim", &F::skelAnim, "", false)
        .Field("curState", &F::curState, "Enter 0, Swiming 1, Flow 2, Catching 3, Escape 4, Over 5", false)
        .Field("netbag", &F::netbag, "the script global NetBag", false)
        .Method("ChangeState", &F::ChangeState)
        .Method("ResetPos", &F::ResetPos)
        .Method("OpenNetBag", &F::OpenNetBag)
        .Method("FishOut", &F::FishOut);
}

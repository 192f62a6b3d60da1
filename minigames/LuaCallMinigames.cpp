/*
 * Gives scripts static entry points that find a mini-game component on a node and forward the call
 * to it. Register adds them to the LuaCall type; its lambdas turn node arguments into Transforms
 * with MiniArg and pass them to a method of this class or of PathRunning. The methods here look
 * the component up with MiniComp and, with one exception that adds it, do nothing when it is
 * absent. The class keeps no state of its own: whatever lasts between calls lives in the
 * components.
 */
#include "minigames/LuaCallMinigames.h"

#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Camera.h"
#include "minigames/CatcherController.h"
#include "minigames/ChaseBhv.h"
#include "minigames/CountDown.h"
#include "minigames/ElasticMove.h"
#include "minigames/FloatMove.h"
#include "minigames/Following.h"
#include "minigames/FollowingBhv.h"
#include "minigames/OpenFlower.h"
#include "minigames/PathRunning.h"
#include "minigames/ShowerDriver.h"
#include "minigames/SplineMove.h"
#include "minigames/TakeShower.h"
#include "script/LuaCallNode.h"

using engine::Transform;
using engine::Value;

namespace {

// Null for a null transform as well as for a node without a T, so callers need a single test.
template <class T>
T* MiniComp(Transform* t) {
    return t ? t->GetNode()->GetComponent<T>() : nullptr;
}

// Nil becomes null and so ends in the do-nothing path. Other values go to LuaCallNode::Of together
// with the entry's name and the argument's position, counted from 1.
Transform* MiniArg(const Value& v, const char* op, int arg) { return v.IsNil() ? nullptr : LuaCallNode::Of(v, op, arg); }

// A node's world position, or a point given as a vector.
bool MiniPoint(const Value& v, engine::Vector3& out) {
    // Plain vectors are tried first, then the object types. When nothing matches, the result is
    // false and out is left untouched.
    if (const auto* p = v.Get<engine::Vector3>()) {
        out = *p;
        return true;
    }
    if (const auto* p = v.Get<engine::Vector2>()) {
        out = engine::Vector3(p->x, p->y, 0);
        return true;
    }
    if (auto* t = v.As<Transform>()) {
        out = t->GetPosition();
        return true;
    }
    if (auto* n = v.As<engine::Node>()) {
        out = n->GetTransform()->GetPosition();
        return true;
    }
    return false;
}

}  // namespace

// A Following takes precedence; FollowingBhv is tried only when there is none. Following is
// switched on before it gets its target, and a null target is passed on as it is.
void LuaCallMinigames::EyeFollowObj(Transform* eye, Transform* target) {
    if (auto* f = MiniComp<Following>(eye)) {
        f->SetFollowActive(true);
        f->SetTargetObj(target);
    } else if (auto* b = MiniComp<FollowingBhv>(eye)) {
        b->SetFollowActive(true);
        b->SetTargetObj(target);
    }
}

// Unlike EyeFollowObj, this reaches a Following only; a FollowingBhv on the node is not switched.
void LuaCallMinigames::SetBoneFollow(Transform* eye, bool active) {
    if (auto* f = MiniComp<Following>(eye)) f->SetFollowActive(active);
}

void LuaCallMinigames::SplineStartMove(Transform* trans, float speed, ActionEx ua) {
    SplineMove* m = MiniComp<SplineMove>(trans);
    if (!m) return;
    if (speed <= 0) {
        // Started, then held at the start of its path.
        m->ChangeSpeed(1);
        m->StartMove();
        // Zero goes in last, because StartMove has to run while the speed is still 1.
        m->ChangeSpeed(0);
    } else {
        m->StartMove();
    }
    // An empty callback is not handed over, so omitting it does not call SetWaypointListener at
    // all.
    if (ua) m->SetWaypointListener(std::move(ua));
}

void LuaCallMinigames::ElasticMove(Transform* trans, const Value& org, const Value& target, Callback ua) {
    // The leading :: picks the component class; inside this member the plain name means the method
    // itself.
    auto* e = MiniComp<::ElasticMove>(trans);
    engine::Vector3 o, t;
    // Both ends are resolved before the shot, so one unusable value cancels it, and ua is then not
    // called.
    if (!e || !MiniPoint(org, o) || !MiniPoint(target, t)) return;
    e->GoGoGo(o, t, std::move(ua));
}

void LuaCallMinigames::OpenFlower(Transform* trans) {
    if (auto* f = MiniComp<::OpenFlower>(trans)) f->StartOpenFlower();
}

void LuaCallMinigames::CountDown(Transform* trans, int seconds, Callback ua) {
    if (auto* c = MiniComp<::CountDown>(trans)) c->StartCountDown(seconds, std::move(ua));
}

void LuaCallMinigames::SetFloatAndBreath(Transform* trans, bool needBreath, bool needFloat) {
    if (!trans) return;
    auto* f = MiniComp<FloatMove>(trans);
    // This is the one entry that adds its component when it is missing. The two flags are written
    // before StartRun so that the run begins with them.
    if (!f) f = trans->GetNode()->AddComponent<FloatMove>();
    f->SetEnabled(true);
    f->needBreath = needBreath;
    f->needFloat = needFloat;
    f->StartRun();
}

void LuaCallMinigames::StopFloatAndBreath(Transform* trans) {
    if (auto* f = MiniComp<FloatMove>(trans)) f->StopRun();
}

// The two lookups are independent, so a node carrying both components has both retargeted. The
// callback and addId reach just the CatcherController, and a null tag is passed on to either.
void LuaCallMinigames::SetTagetTrans(Transform* trans, Transform* tag, Callback act, int addId) {
    if (auto* g = MiniComp<CatcherController>(trans)) g->SetTarget(tag, std::move(act), addId);
    if (auto* c = MiniComp<ChaseBhv>(trans)) c->SetTarget(tag);
}

void LuaCallMinigames::ClearAttachTrans(Transform* trans, int addId) {
    if (auto* g = MiniComp<CatcherController>(trans)) g->ClearAttack(addId);
}

void LuaCallMinigames::StartShower(Transform* trans, Transform* cam, bool start) {
    // A null cam, or a node without a Camera, is forwarded as a null camera and does not cancel
    // the call.
    if (auto* d = MiniComp<ShowerDriver>(trans)) d->StartShower(cam ? cam->GetNode()->GetComponent<engine::Camera>() : nullptr, start);
}

void LuaCallMinigames::ReleaseShower(Transform* trans) {
    if (auto* d = MiniComp<ShowerDriver>(trans)) d->Release();
}

void LuaCallMinigames::SetTakeShowerCallback(Transform* trans, Callback cb, bool once) {
    if (auto* t = MiniComp<TakeShower>(trans)) t->SetAction(std::move(cb), once);
}

void LuaCallMinigames::Register(engine::TypeRegistry& registry) {
    using L = LuaCallMinigames;
    auto t = registry.Static("LuaCall");
    // SplineStartMove stands for the whole first group. Finding it ends Register at once, which
    // also skips the separately checked entries further down.
    if (t.Info().FindStaticMethod("SplineStartMove")) return;  // already added
    t.StaticMethod("EyeFollowObj", [](Value eye, Value target) {
         L::EyeFollowObj(MiniArg(eye, "EyeFollowObj", 1), MiniArg(target, "EyeFollowObj", 2));
     })
        .StaticMethod("SetBoneFollow", [](Value eye, bool active) { L::SetBoneFollow(MiniArg(eye, "SetBoneFollow", 1), active); })
        .StaticMethod("SplineStartMove", [](Value t, float speed, ActionEx ua) {
            L::SplineStartMove(MiniArg(t, "SplineStartMove", 1), speed, std::move(ua));
        }, engine::Optional{1})
        .StaticMethod("SplineChangeSpeed", [](Value t, float speed) {
            // Goes straight to PathRunning, and the result is returned to the script.
            return PathRunning::SplineChangeSpeed(MiniArg(t, "SplineChangeSpeed", 1), speed);
        })
        .StaticMethod("SplinePause", [](Value t, float time) { PathRunning::SplinePause(MiniArg(t, "SplinePause", 1), time); })
        .StaticMethod("SplineResume", [](Value t) { PathRunning::SplineResume(MiniArg(t, "SplineResume", 1)); })
        .StaticMethod("ElasticMove", [](Value t, Value org, Value target, Callback ua) {
            // The two points stay raw Values because MiniPoint takes vectors as well as nodes;
            // only the mover goes through MiniArg.
            L::ElasticMove(MiniArg(t, "ElasticMove", 1), org, target, std::move(ua));
        }, engine::Optional{1})
        .StaticMethod("OpenFlower", [](Value t) { L::OpenFlower(MiniArg(t, "OpenFlower", 1)); })
        .StaticMethod("CountDown", [](Value t, int seconds, Callback ua, Value) {
            // The fourth script argument is accepted and dropped.
            L::CountDown(MiniArg(t, "CountDown", 1), seconds, std::move(ua));
        }, engine::Optional{2})
        .StaticMethod("SetFloatAndBreath", [](Value t, bool breath, bool flt) {
            L::SetFloatAndBreath(MiniArg(t, "SetFloatAndBreath", 1), breath, flt);
        })
        .StaticMethod("StopFloatAndBreath", [](Value t) { L::StopFloatAndBreath(MiniArg(t, "StopFloatAndBreath", 1)); });
    // Checked on its own, so a SetTagetTrans already present on the type is kept.
    if (!t.Info().FindStaticMethod("SetTagetTrans"))
        t.StaticMethod("SetTagetTrans", [](Value trans, Value tag, Callback act, int addId) {
            L::SetTagetTrans(MiniArg(trans, "SetTagetTrans", 1), MiniArg(tag, "SetTagetTrans", 2), std::move(act), addId);
        }, engine::Optional{2});
    // StartShower stands for three entries: when it exists, ReleaseShower and
    // SetTakeShowerCallback are not added here either.
    if (!t.Info().FindStaticMethod("StartShower"))
        t.StaticMethod("StartShower", [](Value trans, Value cam, bool start) {
             L::StartShower(MiniArg(trans, "StartShower", 1), MiniArg(cam, "StartShower", 2), start);
         })
            .StaticMethod("ReleaseShower", [](Value trans) { L::ReleaseShower(MiniArg(trans, "ReleaseShower", 1)); })
            .StaticMethod("SetTakeShowerCallback", [](Value trans, Callback cb, bool once) {
                L::SetTakeShowerCallback(MiniArg(trans, "SetTakeShowerCallback", 1), std::move(cb), once);
            }, engine::Optional{1});
    if (!t.Info().FindStaticMethod("ClearAttachTrans"))
        t.StaticMethod("ClearAttachTrans", [](Value trans, int addId) {
            L::ClearAttachTrans(MiniArg(trans, "ClearAttachTrans", 1), addId);
        });
}

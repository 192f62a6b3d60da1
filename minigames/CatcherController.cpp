/*
 * Swings a grabbing head below an anchor until SetTarget sends it to an item. OnTick does all the
 * motion: it swings when idle, lays the rope between anchor and head, then moves the head towards
 * Target. Reaching an item hangs it on an attach point and makes the head's parent the new Target;
 * reaching that parent clears Target and calls ReachCallBack. Target thus serves as the state, and
 * with it empty the swing resumes unless IsSwing is set.
 */
#include "minigames/CatcherController.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/RectTransform.h"

using engine::Vector3;

namespace {

// The z angle (degrees) that turns a node's down direction along d.
float CatcherDownAlong(const Vector3& d) {
    // atan2 measures from the x axis while down lies at -90 degrees, hence the added 90: straight
    // down gives 0 and straight right gives 90.
    return std::atan2(d.y, d.x) * 57.2957795f + 90.0f;
}

}  // namespace

void CatcherController::FindParts() {
    // Set even if parts are missing, so OnTick does not repeat the search and its error every
    // frame.
    found_ = true;
    engine::Node* n = GetNode();
    if (!Head)
        if (engine::Node* h = n->FindInDescendants("Head")) Head = h->GetTransform();
    if (!Tail)
        if (engine::Node* t = n->FindInDescendants("Tail")) Tail = t->GetTransform();
    if (Head && Attaches.empty())
        if (engine::Node* a = Head->GetNode()->Find("Attaches"))
            for (auto& child : a->Children()) Attaches.emplace_back(child->GetTransform());
    if (!Head || !Tail) engine::Log::Error("CatcherController: " + n->GetName() + " needs the child nodes \"Head\" and \"Tail\"");
}

void CatcherController::OnStart() { FindParts(); }

void CatcherController::SetTarget(engine::Transform* trans, Callback act, int addId) {
    ReachCallBack = std::move(act);
    Target = trans;
    IsSwing = false;
    TargetAttachId = addId;
}

void CatcherController::ClearAttack(int id) {
    const int count = static_cast<int>(Attaches.size());
    for (int i = 0; i < count; ++i) {
        // With 4 attach points, id 2 clears just the one at index 2, while 0, a negative id or 4
        // and above clears them all.
        if (id > 0 && id < count && i != id) continue;
        engine::Transform* a = Attaches[i].Get();
        if (!a) continue;
        for (auto& child : a->GetNode()->Children()) engine::Object::Destroy(child.get());
    }
}

void CatcherController::OnTick() {
    if (!found_) FindParts();
    engine::Transform* head = Head.Get();
    engine::Transform* tail = Tail.Get();
    if (!head || !tail) return;
    const Vector3 anchor = tail->GetPosition();
    if (!Target && !IsSwing) {
        // SwingSpeedDir holds both step and direction, and is added per tick regardless of frame
        // time. With a limit of 60 and a step of 1, the angle reaches 61, the sign flips, and the
        // next tick is back at 60.
        SwingAngle += SwingSpeedDir;
        if (SwingAngle < -SwingAngleMax || SwingAngle > SwingAngleMax) SwingSpeedDir = -SwingSpeedDir;
        const float a = SwingAngle * 0.0174532925f;
        // (0, −SwingLen) turned by SwingAngle about z.
        head->SetPosition(anchor + Vector3(SwingLen * std::sin(a), -SwingLen * std::cos(a), 0));
    }
    const Vector3 d = head->GetPosition() - anchor;
    // A tail with a RectTransform is stretched to the head's distance; another kind is just
    // turned.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(tail)) {
        engine::Vector2 size = rect->GetSizeDelta();
        size.y = d.Magnitude() + 30;
        rect->SetSizeDelta(size);
    }
    // With the head exactly on the anchor there is no direction, so the old angles stay.
    if (d.Magnitude() > 0) {
        tail->SetEulerAngles(Vector3(0, 0, CatcherDownAlong(d)));
        head->SetEulerAngles(Vector3(0, 0, CatcherDownAlong(d)));
    }
    engine::Transform* target = Target.Get();
    if (!target) return;
    engine::Transform* home = head->GetParent();
    // Home is the head's parent; for a head without one this is false, as target is not null here.
    const bool goingHome = target == home;
    const Vector3 to = target->GetPosition() - head->GetPosition();
    if (goingHome) head->SetEulerAngles(Vector3::Zero());
    else if (to.Magnitude() > 0) head->SetEulerAngles(Vector3(0, 0, CatcherDownAlong(to)));
    // MoveTowards stops at the target instead of passing it, so a fast head cannot jump over the
    // catch radius.
    head->SetPosition(Vector3::MoveTowards(head->GetPosition(), target->GetPosition(), kHeadSpeed * engine::Time::deltaTime()));
    const float left = Vector3::Distance(head->GetPosition(), target->GetPosition());
    if (!goingHome && left <= kCatchRadius) {
        const int count = static_cast<int>(Attaches.size());
        if (TargetAttachId >= 0 && TargetAttachId < count && Attaches[TargetAttachId]) {
            // Hanging the item on the attach point makes it travel home with the head.
            target->SetParent(Attaches[TargetAttachId].Get());
            target->SetLocalPosition(Vector3::Zero());
        } else {
            engine::Log::Error("CatcherController: attach point " + std::to_string(TargetAttachId) + " does not exist (" +
                               std::to_string(count) + " attach points); the item stays where it is");
        }
        // The head turns back even if the attach point was missing. Without a parent the trip ends
        // here, and ReachCallBack is not called.
        Target = home;
        if (!home) Target = nullptr;
    } else if (goingHome && left <= kHomeRadius) {
        // Target is cleared and the callback copied before the call, because the callback may
        // itself call SetTarget, which replaces both.
        Target = nullptr;
        Callback act = ReachCallBack;
        if (act) act();
    }
}

void CatcherController::Reflect(engine::TypeBuilder<CatcherController>& t) {
    using C = CatcherController;
    t.Base<engine::Component>()
        .Field("Target", &C::Target, "where the head is going: an item, or home")
        .Field("Attaches", &C::Attaches, "the children of the head's child \"Attaches\"")
        .Field("TargetAttachId", &C::TargetAttachId, "attach point of the next caught item")
        .Field("Head", &C::Head, "the grabbing head (child \"Head\")")
        .Field("Tail", &C::Tail, "the rope (child \"Tail\"); its position is the anchor")
        .Field("SwingAngle", &C::SwingAngle, "current swing angle, degrees")
        .Field("SwingAngleMax", &C::SwingAngleMax, "swing amplitude, degrees")
        .Field("SwingLen", &C::SwingLen, "rope length while swinging")
        .Field("SwingSpeedDir", &C::SwingSpeedDir, "degrees added per frame tick")
        .Field("ReachCallBack", &C::ReachCallBack, "called when the head is home with its catch", false)
        .Field("IsSwing", &C::IsSwing, "blocks the idle swing when set")
        .Method("SetTarget", &C::SetTarget)
        .Method("ClearAttack", &C::ClearAttack);
}

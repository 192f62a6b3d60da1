/*
 * Drives an item through idle animation, dragging and a flight to its target. OnTick runs two
 * independent timers, one that enables the collider after the pick delay and one that steps the
 * idle states. OnDragStart ends the idle routine by clearing cNormal, and OnDragStop starts a
 * tween whose completion reparents the item and broadcasts "Put". OnStart must run first, because
 * it finds the animator, collider and renderer that the other methods use.
 */
#include "interaction/PickableItem_N1R.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "services/Messenger.h"

namespace {
// An upper bound at or below lo yields lo, which also keeps the distribution's range valid. So a
// hideTime of 0.5 gives a wait of exactly 1 s, not a shorter one.
float PickableUniform(std::mt19937& rng, float lo, float hi) {
    if (!(hi > lo)) return lo;
    return std::uniform_real_distribution<float>(lo, hi)(rng);
}
}  // namespace

void PickableItem_N1R::SetAnim(const char* name, int value) {
    if (engine::Animator* a = anim.Get()) a->SetInteger(name, value);
}

// The marker is the node of the first sprite renderer found while searching the target's children
// in order. It is looked up on each call, so a changed target takes effect at once; null means
// there is no target or no sprite.
engine::Node* PickableItem_N1R::Marker() const {
    engine::Node* t = target.Get();
    if (!t) return nullptr;
    for (auto& child : t->Children())
        if (auto* s = child->GetComponentInChildren<engine::SpriteRenderer>(true)) return s->GetNode();
    return nullptr;
}

// Sets the state and its due time together, so OnTick never sees Hidden with an old deadline.
void PickableItem_N1R::ScheduleHide() {
    idle_ = Idle::Hidden;
    idleDue_ = engine::Time::time() + PickableUniform(rng_, 1, hideTime);
}

void PickableItem_N1R::OnStart() {
    engine::Node* n = GetNode();
    anim = engine::Ref<engine::Animator>(n->GetComponentInChildren<engine::Animator>(true));
    col = engine::Ref<engine::Collider2D>(n->GetComponentInChildren<engine::Collider2D>(true));
    meshRenderer = engine::Ref<engine::Renderer>(n->GetComponentInChildren<engine::Renderer>(true));
    cNormal = true;
    ScheduleHide();
    // The collider stays off until OnTick reaches pickableAt_, which blocks picking by collider
    // meanwhile.
    if (engine::Collider2D* c = col.Get()) c->SetEnabled(false);
    pickableAt_ = engine::Time::time() + kPickDelay;
    pickPending_ = true;
}

void PickableItem_N1R::OnTick() {
    const double now = engine::Time::time();
    // Checked before the idle test, so the collider is enabled even when cNormal is false. The
    // 1e-9 absorbs rounding when the time lands on the deadline.
    if (pickPending_ && now + 1e-9 >= pickableAt_) {
        pickPending_ = false;
        if (engine::Collider2D* c = col.Get()) c->SetEnabled(true);
    }
    if (!cNormal || now + 1e-9 < idleDue_) return;
    switch (idle_) {
        case Idle::Hidden:
            // An empty list is logged, but the state still advances, so the error repeats once per
            // idle cycle and not on every frame.
            if (showStateList.empty()) {
                engine::Log::Error("PickableItem_N1R '" + GetName() + "': showStateList is empty");
            } else {
                std::uniform_int_distribution<size_t> pick(0, showStateList.size() - 1);
                SetAnim("State", showStateList[pick(rng_)]);
            }
            idle_ = Idle::Showing;
            idleDue_ = now + PickableUniform(rng_, 1, showTime);
            break;
        // idleDue_ is left in the past, so LastFrame runs on the very next tick.
        case Idle::Showing: idle_ = Idle::LastFrame; break;  // one more frame
        case Idle::LastFrame:
            SetAnim("State", 0);
            ScheduleHide();
            break;
    }
}

void PickableItem_N1R::OnDragStart(engine::Node*) {
    // Only OnStart sets this flag, so the idle routine does not resume after a drag.
    cNormal = false;
    SetAnim("Drag", 1);
    if (engine::Renderer* r = meshRenderer.Get()) r->sortingOrder += kSortingRaise;
    if (engine::Node* m = Marker()) m->SetActive(true);
    Messenger<std::string>::Broadcast("PlaySound", "ui_click");
}

void PickableItem_N1R::OnDragStop(engine::Node*) {
    SetAnim("Drag", 0);
    SetAnim("State", 0);
    if (engine::Node* m = Marker()) m->SetActive(false);
    // Turned off so that the released item is not picked again through its collider during the
    // flight or afterwards.
    if (engine::Collider2D* c = col.Get()) c->SetEnabled(false);
    Messenger<std::string>::Broadcast("PlayLangSound", "count_1");
    engine::Node* t = target.Get();
    // Without a target the item stays where it was released, and "Put" is not sent.
    if (!t) return;
    // The tween ends 0.4 s later, when the item or its target may be gone; the callback then does
    // nothing.
    engine::Ref<PickableItem_N1R> self(this);
    engine::Ref<engine::Node> place(t);
    engine::TransformTweens::Move(GetTransform(), t->GetTransform()->GetPosition(), kFlyTime)
        .OnComplete(engine::Delegate<>([self, place] {
            PickableItem_N1R* item = self.Get();
            engine::Node* p = place.Get();
            if (!item || !p) return;
            item->GetNode()->SetParent(p);
            Messenger<>::Broadcast("Put");
        }));
}

void PickableItem_N1R::OnDrop(engine::Node*) { SetAnim("Drag", 0); }

void PickableItem_N1R::Reflect(engine::TypeBuilder<PickableItem_N1R>& t) {
    // Scripts pass a Transform while the methods take a Node; a missing transform becomes null,
    // which is harmless here because the handlers ignore the argument.
    auto node = [](engine::Transform* tr) { return tr ? tr->GetNode() : nullptr; };
    t.Base<PickableItem>()
        .Field("anim", &PickableItem_N1R::anim, "its animator", false)
        .Field("showTime", &PickableItem_N1R::showTime, "longest show of an idle animation, seconds")
        .Field("hideTime", &PickableItem_N1R::hideTime, "longest wait between idle animations, seconds")
        .Field("target", &PickableItem_N1R::target, "node where the item belongs")
        .Field("showStateList", &PickableItem_N1R::showStateList, "animator states shown at random")
        .Method("OnDragStart", [node](PickableItem_N1R* p, engine::Transform* tr) { p->OnDragStart(node(tr)); },
                engine::Optional{1})
        .Method("OnDragStop", [node](PickableItem_N1R* p, engine::Transform* tr) { p->OnDragStop(node(tr)); },
                engine::Optional{1})
        .Method("OnDrop", [node](PickableItem_N1R* p, engine::Transform* tr) { p->OnDrop(node(tr)); },
                engine::Optional{1});
}

/*
 * Feeds items from the front of foodList to random drop positions and hands each to its DropOut
 * component, which receives the speed and the start flag. BeginDropping drops the first item and
 * sets the time of the next, after which OnTick calls Create whenever that time is reached. Create
 * ends the sequence when items or positions run out. onStart also decides whether AddFood accepts
 * items, so it matters beyond the first run.
 */
#include "minigames/CatchFood.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/collision3d/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeletal/Skeleton.h"
#include "engine/skeletal/SkeletonHost.h"
#include "minigames/DropOut.h"
#include "minigames/MiniSkel.h"
#include "minigames/MinigameRandom.h"

namespace {

DropOut* CatchFoodDropOut(engine::Transform* t) {
    DropOut* d = t->GetNode()->GetComponent<DropOut>();
    return d ? d : t->GetNode()->AddComponent<DropOut>();
}

}  // namespace

// BeginDropping may already take the first item off the list; Create gives that one its DropOut,
// the loop covers those still waiting.
void CatchFood::OnStart() {
    if (onStart) BeginDropping();
    for (auto& f : foodList)
        if (f) CatchFoodDropOut(f.Get());
}

void CatchFood::StartDrop() {
    onStart = true;
    BeginDropping();
}

void CatchFood::BeginDropping() {
    if (!(std::isfinite(dropInterval) && dropInterval >= 0))
        engine::Log::Error("CatchFood: dropInterval must be 0 or more, not " + std::to_string(dropInterval) +
                           "; the items drop one per frame");
    // Set before Create, which clears it again when there is nothing to drop.
    dropping_ = true;
    Create();
    const float interval = std::isfinite(dropInterval) && dropInterval > 0 ? dropInterval : 0;
    nextDropAt_ = engine::Time::time() + interval;
}

// dropping_ stays on until the next due Create finds the list empty, so IsDropping can still be
// true for up to one interval.
void CatchFood::StopDrop() {
    onStart = false;
    foodList.clear();
}

// Replaces the waiting items with these three, and c falls first. A running sequence goes on until
// they are used up.
void CatchFood::StopDrop(engine::Transform* a, engine::Transform* b, engine::Transform* c) {
    onStart = false;
    foodList.clear();
    for (engine::Transform* t : {c, b, a})
        if (t) foodList.emplace_back(t);
}

void CatchFood::AddFood(engine::Transform* food) {
    if (!onStart || !food) return;
    CatchFoodDropOut(food);
    foodList.emplace_back(food);
}

// Replaces the list instead of adding to it; Create supplies a missing DropOut later.
void CatchFood::AddItemList(const std::vector<engine::Ref<engine::Transform>>& list) { foodList = list; }
void CatchFood::AddDropList(const std::vector<engine::Ref<engine::Transform>>& list) { dropPosList = list; }

void CatchFood::Create() {
    // Items destroyed while they waited are skipped.
    while (!foodList.empty() && !foodList.front()) foodList.erase(foodList.begin());
    if (foodList.empty()) {
        dropping_ = false;
        return;
    }
    std::erase_if(dropPosList, [](const auto& p) { return !p; });
    if (dropPosList.empty()) {
        engine::Log::Error("CatchFood: " + GetNode()->GetName() + " has no drop positions; dropping stops");
        dropping_ = false;
        return;
    }
    engine::Transform* item = foodList.front().Get();
    foodList.erase(foodList.begin());
    engine::Node* n = item->GetNode();
    // An item may come back faded or with its colliders off, so it is made opaque and touchable
    // before it falls.
    for (auto* s : n->GetComponents<engine::SpriteRenderer>()) s->color.a = 1;
    if (auto* host = dynamic_cast<engine::skeletal::SkeletonHost*>(MiniSkel::Find(n)))
        if (engine::skeletal::Skeleton* skel = host->GetSkeleton()) skel->color.a = 1;
    for (auto* c : n->GetComponents<engine::Collider2D>()) c->SetEnabled(true);
    for (auto* c : n->GetComponents<engine::Collider>()) c->SetEnabled(true);
    // A position other than the previous one; with a single position it is that one.
    const int count = static_cast<int>(dropPosList.size());
    int index = 0;
    if (count > 1) {
        // Drawing from one value fewer and stepping over the previous index keeps the others
        // equally likely: with 4 positions and 1 used last, a draw of 0 stays 0, while 1 and 2
        // become 2 and 3.
        index = MinigameRandom::Range(0, count - 2);
        if (index >= lastDropIndex) ++index;
    }
    lastDropIndex = index;
    item->SetPosition(dropPosList[index]->GetPosition());
    DropOut* d = CatchFoodDropOut(item);
    d->speed = dropSpeed;
    d->isStart = true;
}

void CatchFood::OnTick() {
    if (!dropping_) return;
    // The small tolerance keeps a rounding error from delaying a due drop by a frame.
    if (engine::Time::time() + 1e-6 < nextDropAt_) return;
    const float interval = std::isfinite(dropInterval) && dropInterval > 0 ? dropInterval : 0;
    // Counting from the due time keeps lateness from adding up: due at 2 and run at 2.03, the next
    // is at 4. After a stall until 7 it is set to 9, so missed drops do not come in a burst.
    nextDropAt_ += interval;
    if (nextDropAt_ < engine::Time::time()) nextDropAt_ = engine::Time::time() + interval;
    Create();
}

void CatchFood::Reflect(engine::TypeBuilder<CatchFood>& t) {
    using C = CatchFood;
    // StopDrop is overloaded, so each registration needs a cast to select its version.
    t.Base<engine::Component>()
        .Field("foodList", &C::foodList, "items still to drop, in order")
        .Field("dropPosList", &C::dropPosList, "drop positions")
        .Field("onStart", &C::onStart, "start dropping when it first runs")
        .Field("dropSpeed", &C::dropSpeed, "fall speed of the items")
        .Field("dropInterval", &C::dropInterval, "seconds between two items")
        .Field("lastDropIndex", &C::lastDropIndex, "drop position of the previous item")
        .Property("IsDropping", &C::IsDropping)
        .Method("StartDrop", &C::StartDrop)
        .Method("StopDrop", static_cast<void (C::*)()>(&C::StopDrop))
        .Method("StopDrop", static_cast<void (C::*)(engine::Transform*, engine::Transform*, engine::Transform*)>(&C::StopDrop))
        .Method("AddFood", &C::AddFood)
        .Method("AddItemList", &C::AddItemList)
        .Method("AddDropList", &C::AddDropList)
        .Method("Create", &C::Create);
}

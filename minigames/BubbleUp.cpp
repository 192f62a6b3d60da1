/*
 * Lets a bubble rise each tick until a randomly drawn moment, then plays the pop and deactivates
 * the node after a delay. OnEnable sets up a fresh life by resetting the timer, drawing a new
 * moment and raising the generation, so the same node can be used again.
 */
#include "minigames/BubbleUp.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "minigames/MiniRandom.h"
#include "minigames/MiniSkel.h"
#include "script/DoTw.h"

void BubbleUp::OnEnable() {
    timer = 0;
    boomTime = MiniRandom::Range(boomTimeMin, boomTimeMax);
    MiniSkel::SetAnimation(MiniSkel::Find(GetNode()), 1, "stand", true);
    ++generation_;
}

void BubbleUp::OnTick() {
    const float dt = engine::Time::deltaTime();
    timer += dt;
    engine::Transform* t = GetNode()->GetTransform();
    // Scaled by the frame time, so an upSpeed of 1 adds 0.02 units in a 0.02 s frame.
    t->SetPosition(t->GetPosition() + engine::Vector3(0, upSpeed * dt, 0));
    if (timer > boomTime) Boom();
}

void BubbleUp::Boom() {
    MiniSkel::SetAnimation(MiniSkel::Find(GetNode()), 1, "click", false);
    engine::Ref<BubbleUp> self(this);
    const uint32_t gen = generation_;
    DoTw::DelayCall(kPopHold, ActionEx([self, gen](engine::Value) {
        BubbleUp* b = self.Get();
        // The Ref covers a destroyed bubble, the generation one that was enabled again during the
        // wait.
        if (b && b->generation_ == gen) b->GetNode()->SetActive(false);
    }));
}

void BubbleUp::Reflect(engine::TypeBuilder<BubbleUp>& t) {
    using B = BubbleUp;
    t.Base<engine::Component>()
        .Field("boomTimeMax", &B::boomTimeMax, "latest pop, seconds after enabling")
        .Field("boomTimeMin", &B::boomTimeMin, "earliest pop")
        .Field("upSpeed", &B::upSpeed, "world units per second")
        .Field("timer", &B::timer, "", false)
        .Field("boomTime", &B::boomTime, "", false)
        .Method("Boom", &B::Boom);
}

/*
 * Fills a pool with copies of the template at the start and launches them one by one when a timer
 * of random length runs out. A launch takes the first inactive copy, and if there is none, that
 * turn passes without a bubble. Launched copies are not deactivated here, so they become free
 * again only when something else switches them off.
 */
#include "minigames/BubbleCreator.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "minigames/BubbleRise.h"
#include "minigames/MiniRandom.h"
#include "script/DoTw.h"

using engine::Vector3;

float BubbleCreator::DrawInterval() const { return MiniRandom::Range(CreatTimeMin, CreatTimeMax); }

void BubbleCreator::OnStart() {
    creatTime = DrawInterval();
    engine::Node* tpl = Bubble.Get();
    if (!tpl) {
        engine::Log::Error("BubbleCreator: no Bubble template");
        return;
    }
    // A negative count is reported, and the loop below then runs zero times and leaves the pool
    // empty.
    if (bubbleMaxCount < 0) engine::Log::Error("BubbleCreator: bubbleMaxCount " + std::to_string(bubbleMaxCount) + " is negative");
    for (int i = 0; i < bubbleMaxCount; ++i) {
        engine::Node* copy = tpl->Instantiate(GetNode()->GetTransform());
        if (!copy) continue;
        // NORMAL copies wait inactive until their launch. ANIMATION copies keep the state of the
        // template, so those that start active are passed over until they have been switched off.
        if (bubbelType == BubbelType::NORMAL) copy->SetActive(false);
        bubblePool.emplace_back(copy);
    }
}

void BubbleCreator::OnTick() {
    timer += engine::Time::deltaTime();
    if (timer > creatTime) {
        // Starts again from zero instead of subtracting the interval, so a long frame yields one
        // bubble and not a burst of them.
        timer = 0;
        creatTime = DrawInterval();
        CreateABubble();
    }
}

void BubbleCreator::CreateABubble() {
    if (bubblePool.empty()) {
        engine::Log::Error("bubblePool == null || bubblePool.Count < 1");
        return;
    }
    for (auto& ref : bubblePool) {
        engine::Node* b = ref.Get();
        // A copy destroyed in the meantime gives null and is passed over.
        if (b && !b->GetActiveSelf()) {
            BubbleGo(b);
            return;
        }
    }
}

void BubbleCreator::BubbleGo(engine::Node* bubble) {
    if (!bubble) return;
    engine::Transform* t = bubble->GetTransform();
    // The final place for ANIMATION bubbles, which return below; NORMAL ones get another position
    // further down.
    t->SetLocalPosition(Vector3(MiniRandom::Range(-4.5f, 4.5f), 0, 0));
    bubble->SetActive(true);
    if (bubbelType == BubbelType::ANIMATION) return;
    BubbleRise* rise = bubble->GetComponent<BubbleRise>();
    // Added on the first launch if the template lacks it; later launches of the same copy find it
    // again.
    if (!rise) rise = bubble->AddComponent<BubbleRise>();
    DoTw::DoFade(bubble, 0, 1, 0, {});
    if (StartPosList.empty())
        t->SetLocalPosition(Vector3(MiniRandom::Range(-4.5f, 4.5f), MiniRandom::Range(-5.5f, -4.5f), 0));
    else
        t->SetLocalPosition(StartPosList[static_cast<size_t>(MiniRandom::RangeInt(0, static_cast<int>(StartPosList.size()) - 1))]);
    const float s = MiniRandom::Range(minScaleValue, maxScaleValue);
    rise->TopPosY = EndPosY;
    rise->DoFadePosY = DoFadePosY;
    // RiseSpeed 1 with RandSpeedRange 0.25 gives speeds from 0.75 to 1.25. A range smaller than
    // RiseSpeed keeps the result positive.
    rise->RiseSpeed = IsRandomSpeed ? RiseSpeed + MiniRandom::Range(-RandSpeedRange, RandSpeedRange) : RiseSpeed;
    Vector3 scale = t->GetLocalScale();
    // One draw serves both x and y, so the proportions stay even, and z is left alone.
    t->SetLocalScale(Vector3(s, s, scale.z));
    // Comes last, after the heights, speed and scale of this launch are set; a reused copy would
    // otherwise start with the values of its previous run.
    rise->StartRun(s);
}

void BubbleCreator::Reflect(engine::TypeBuilder<BubbleCreator>& t) {
    using B = BubbleCreator;
    t.Base<engine::Component>()
        .Field("CreatTimeMax", &B::CreatTimeMax, "longest interval between emissions, seconds")
        .Field("CreatTimeMin", &B::CreatTimeMin, "shortest interval")
        .Field("bubbleMaxCount", &B::bubbleMaxCount, "pool size")
        .Field("startPosY", &B::startPosY, "informational")
        .Field("EndPosY", &B::EndPosY, "local height where a rising bubble ends")
        .Field("DoFadePosY", &B::DoFadePosY, "local height where it starts to fade")
        .Field("RiseSpeed", &B::RiseSpeed, "local units per second")
        .Field("IsRandomSpeed", &B::IsRandomSpeed, "vary the speed per bubble")
        .Field("RandSpeedRange", &B::RandSpeedRange, "largest speed variation")
        .Field("minScaleValue", &B::minScaleValue, "")
        .Field("maxScaleValue", &B::maxScaleValue, "")
        .Field("StartPosList", &B::StartPosList, "local start positions; empty: random")
        .Field("Bubble", &B::Bubble, "bubble template")
        .Field("bubbelType", &B::bubbelType, "NORMAL 0, ANIMATION 1")
        .Field("bubblePool", &B::bubblePool, "", false)
        .Field("timer", &B::timer, "", false)
        .Field("creatTime", &B::creatTime, "", false)
        .Method("CreateABubble", &B::CreateABubble)
        .Method("BubbleGo", &B::BubbleGo);
}

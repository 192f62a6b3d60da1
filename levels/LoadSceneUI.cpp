/*
 * Derives the walker's speed from the gap between the first two items, so that it covers one gap
 * in the time between two hidings. OnEnable saves the start values and ReStart returns to them, at
 * first and after each round.
 */
#include "levels/LoadSceneUI.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/timeline/SkeletalControlTarget.h"

void LoadSceneUI::OnEnable() {
    // The timer is both setting and countdown, so its value is saved before ReStart, which copies
    // it back.
    lemonOrgTimer = lemonTimer;
    if (auto* m = Monkey.Get()) monkeyOrgX = m->GetAnchoredPosition();
    ReStart();
}

void LoadSceneUI::ReStart() {
    // Cleared first, so that the error return below leaves OnTick idle.
    running_ = false;
    if (Lemons.size() < 2 || !Lemons[0].Get() || !Lemons[1].Get()) {
        engine::Log::Error("Lemons Count < 2 ");
        return;
    }
    // Assumes evenly spaced items: x 100 and 220 with 0.667 s per item give about 180 units a
    // second. An aniTime of zero or less gives speed 0 instead of a division by zero.
    float step = Lemons[1]->GetAnchoredPosition().x - Lemons[0]->GetAnchoredPosition().x;
    v = aniTime > 0 ? step / aniTime : 0;
    lemonIndex = 0;
    lemonTimer = lemonOrgTimer;
    if (auto* m = Monkey.Get()) m->SetAnchoredPosition(monkeyOrgX);
    if (auto* skel = dynamic_cast<engine::SkeletalControlTarget*>(skeletonAnimation.Get()))
        skel->SetSkeletalAnimation(1, "stand", true);
    for (auto& l : Lemons)
        if (auto* r = l.Get()) r->GetNode()->SetActive(true);
    running_ = true;
}

void LoadSceneUI::OnTick() {
    if (!running_) return;
    float dt = engine::Time::deltaTime();
    if (auto* m = Monkey.Get()) m->SetAnchoredPosition(m->GetAnchoredPosition() + engine::Vector2(v * dt, 0));
    lemonTimer -= dt;
    if (lemonTimer >= 0) return;
    // Reached one interval after the last item went, so the row stays empty for aniTime before the
    // new round.
    if (static_cast<size_t>(lemonIndex) >= Lemons.size()) {
        ReStart();
        return;
    }
    if (auto* r = Lemons[static_cast<size_t>(lemonIndex)].Get()) r->GetNode()->SetActive(false);
    ++lemonIndex;
    lemonTimer = aniTime;
}

void LoadSceneUI::Reflect(engine::TypeBuilder<LoadSceneUI>& t) {
    t.Base<engine::Component>()
        .Field("Lemons", &LoadSceneUI::Lemons, "Items in walking order")
        .Field("Monkey", &LoadSceneUI::Monkey, "The walker")
        .Field("skeletonAnimation", &LoadSceneUI::skeletonAnimation, "The walker's skeletal animation")
        .Field("monkeyOrgX", &LoadSceneUI::monkeyOrgX, "Walker start position", false)
        .Field("lemonTimer", &LoadSceneUI::lemonTimer, "Seconds before the first item goes")
        .Field("lemonOrgTimer", &LoadSceneUI::lemonOrgTimer, "Start value of the timer", false)
        .Field("aniTime", &LoadSceneUI::aniTime, "Seconds per item")
        .Field("lemonIndex", &LoadSceneUI::lemonIndex, "Next item to hide", false)
        .Field("v", &LoadSceneUI::v, "Walker speed", false)
        .Method("ReStart", &LoadSceneUI::ReStart);
}

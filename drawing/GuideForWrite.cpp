/*
 * Runs a repeating wave of scale pulses over a range of guide points, to lead the eye in writing
 * order. StartGuide schedules one pulse per point and finally its own next run; Pulse grows a
 * point and schedules the shrink. All delayed work sits in one scheduler that OnTick drives, so
 * cancelling it stops both the pending pulses and the loop.
 */
#include "drawing/GuideForWrite.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

using engine::Transform;
using engine::Vector3;

void GuideForWrite::OnCreate() {
    // The listed points are replaced only if the root has children; otherwise the existing list
    // stays.
    if (UseRoot && GuidePointsRoot && GuidePointsRoot->GetChildCount() > 0) {
        GuidePoints.clear();
        for (int i = 0; i < GuidePointsRoot->GetChildCount(); ++i) GuidePoints.emplace_back(GuidePointsRoot->GetChild(i));
    }
}

void GuideForWrite::OnTick() { steps_.Run(engine::Time::time()); }
// Disabling cancels pending steps but leaves tweens and scales alone, while destruction goes
// through the full StopGuide.
void GuideForWrite::OnDisable() { steps_.CancelAll(); }
void GuideForWrite::OnDestroy() { StopGuide(); }

void GuideForWrite::StopGuide() {
    // Steps go first, so no queued shrink or next wave remains to start tweens again. The scale is
    // then set by hand, since a killed tween can leave a point between two sizes.
    steps_.CancelAll();
    for (auto& p : GuidePoints) {
        if (!p) continue;
        engine::Tweens::Kill(p.Get(), false);
        p->SetLocalScale(Vector3(orgScale, orgScale, orgScale));
    }
}

void GuideForWrite::Pulse(Transform* point) {
    // Half the time goes to growing and half to shrinking: a lastTime of 0.6 schedules the shrink
    // 0.3 seconds after the start.
    const float half = lastTime / 2;
    engine::TransformTweens::Scale(point, Vector3(targetScale, targetScale, targetScale), half);
    engine::Ref<Transform> ref(point);
    steps_.After(engine::Time::time(), half, [this, ref, half] {
        if (Transform* t = ref.Get()) engine::TransformTweens::Scale(t, Vector3(orgScale, orgScale, orgScale), half);
    });
}

void GuideForWrite::StartGuide() {
    // Clears the previous run, so a repeated call or the loop itself never leaves two waves queued
    // together.
    StopGuide();
    if (stopIndex < startIndex) {
        engine::Log::Error("stopIndex < startIndex ??????????????????????????");
        return;
    }
    const double now = engine::Time::time();
    // stopIndex is inclusive, hence the plus one, and the list size caps it: with stopIndex 9 and
    // five points, the loop ends after index 4.
    const int last = std::min(stopIndex + 1, static_cast<int>(GuidePoints.size()));
    for (int i = std::max(startIndex, 0); i < last; ++i) {
        Transform* point = GuidePoints[i].Get();
        if (!point) continue;
        point->SetLocalScale(Vector3(orgScale, orgScale, orgScale));
        engine::Ref<Transform> ref(point);
        auto pulse = [this, ref] {
            if (Transform* t = ref.Get()) Pulse(t);
        };
        // Delays count from startIndex, not from the head of the list: with startIndex 2 and
        // spaceTime 0.5, point 2 pulses within this call and point 4 one second later.
        const double delay = static_cast<double>(spaceTime) * (i - startIndex);
        if (delay <= 0)
            pulse();
        else
            steps_.After(now, delay, pulse);
    }
    // The loop delay counts to stopIndex even when the list is shorter.
    steps_.After(now, loopTime + static_cast<double>(spaceTime) * (stopIndex - startIndex), [this] { StartGuide(); });
}

// Stores the range and shows only the points inside it. Steps already queued keep their timing;
// the new range takes effect at the next StartGuide, including the one the loop makes.
void GuideForWrite::SetStartStopIndex(int start, int stop) {
    startIndex = start;
    stopIndex = stop;
    for (int i = 0; i < static_cast<int>(GuidePoints.size()); ++i)
        if (Transform* p = GuidePoints[i].Get()) p->GetNode()->SetActive(i >= start && i <= stop);
}

void GuideForWrite::Reflect(engine::TypeBuilder<GuideForWrite>& t) {
    using G = GuideForWrite;
    t.Base<engine::Component>()
        .Field("GuidePoints", &G::GuidePoints, "guide points in writing order")
        .Field("UseRoot", &G::UseRoot, "take the guide points from GuidePointsRoot's children")
        .Field("GuidePointsRoot", &G::GuidePointsRoot, "parent of the guide points")
        .Field("loopTime", &G::loopTime, "seconds between the end of one wave and the next")
        .Field("spaceTime", &G::spaceTime, "seconds between neighbouring points")
        .Field("lastTime", &G::lastTime, "seconds of one point's pulse")
        .Field("orgScale", &G::orgScale, "resting scale")
        .Field("targetScale", &G::targetScale, "scale at the top of a pulse")
        .Field("startIndex", &G::startIndex, "first point of the run")
        .Field("stopIndex", &G::stopIndex, "last point of the run (inclusive)")
        .Method("StartGuide", &G::StartGuide)
        .Method("StopGuide", &G::StopGuide)
        .Method("SetStartStopIndex", &G::SetStartStopIndex);
}

/*
 * Moves a target's alpha at constant speed. FindTarget picks the component once, ChangeAlpha sets
 * the starting alpha, goal and speed, and OnTick advances until the goal is reached and clears
 * `changing`.
 */
#include "presentation/AlphaChanger.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeBuilder.h"

void AlphaChanger::FindTarget() {
    // Without a node the search stays open for a later call. Once it has run, changing
    // `changeType` no longer affects the target.
    if (found_ || !GetNode()) return;
    found_ = true;
    switch (changeType) {
    case ChangeObjType::Image: img = engine::Ref<engine::Image>(GetNode()->GetComponent<engine::Image>()); break;
    case ChangeObjType::SpriteRender:
        sr = engine::Ref<engine::SpriteRenderer>(GetNode()->GetComponent<engine::SpriteRenderer>());
        break;
    case ChangeObjType::SkeletonAnimation:
        sa = engine::Ref<engine::Component>(GetNode()->GetComponent("SkeletonAnimation"));
        break;
    }
}

void AlphaChanger::OnCreate() { FindTarget(); }

float AlphaChanger::GetAlpha() const {
    if (auto* i = img.Get()) return i->color.a;
    if (auto* s = sr.Get()) return s->color.a;
    return 1;
}

void AlphaChanger::SetAlpha(float a) {
    if (auto* i = img.Get()) i->color.a = a;
    if (auto* s = sr.Get()) s->color.a = a;
}

void AlphaChanger::ChangeAlpha(float from, float to, float t) {
    // Covers a change requested before OnCreate has run.
    FindTarget();
    SetAlpha(from);
    mT = to;
    // A time of 0 finishes at once rather than dividing by it.
    if (!(t > 0)) {
        // The negated test also catches negative times and NaN.
        SetAlpha(to);
        changing = false;
        return;
    }
    // A rate without sign; OnTick picks the direction. From 1 to 0.25 over 3 seconds gives 0.25
    // per second.
    speed = std::fabs(to - from) / t;
    changing = true;
}

void AlphaChanger::OnEnable() {
    if (fadeInOnEnable) ChangeAlpha(0, 1, time);
}

void AlphaChanger::OnTick() {
    if (!changing) return;
    float a = GetAlpha();
    float stepSize = speed * engine::Time::deltaTime();
    // Lands exactly on the goal when the rest fits in one step, so it cannot overshoot: at 0.95
    // with a step of 0.1 the alpha becomes 1, not 1.05.
    if (std::fabs(mT - a) <= stepSize) {
        SetAlpha(mT);
        changing = false;
        return;
    }
    SetAlpha(a + (mT > a ? stepSize : -stepSize));
}

void AlphaChanger::Reflect(engine::TypeBuilder<AlphaChanger>& t) {
    t.Base<engine::Component>()
        .Property("changeType", [](AlphaChanger* c) { return static_cast<int>(c->changeType); },
                  [](AlphaChanger* c, int v) {
                      // Numbers outside the enum are ignored and the earlier kind stays.
                      if (v >= 0 && v <= 2) c->changeType = static_cast<ChangeObjType>(v);
                  }, true)
        .Field("fadeInOnEnable", &AlphaChanger::fadeInOnEnable, "Fade in from 0 each time it is enabled")
        .Field("time", &AlphaChanger::time, "Seconds of the fade in")
        .Field("img", &AlphaChanger::img, "UI image target")
        .Field("sr", &AlphaChanger::sr, "Sprite target")
        .Field("sa", &AlphaChanger::sa, "Skeletal target")
        .Field("mT", &AlphaChanger::mT, "Target alpha", false)
        .Field("speed", &AlphaChanger::speed, "Alpha per second", false)
        .Field("changing", &AlphaChanger::changing, "Whether a change runs", false)
        .Method("ChangeAlpha", &AlphaChanger::ChangeAlpha)
        .Property("Alpha", &AlphaChanger::GetAlpha);
}

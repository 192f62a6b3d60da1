/*
 * Moves the sprite's alpha towards a target at constant speed. ChangeAlpha sets the starting
 * alpha, target and speed, and OnTick takes one step per frame; OnEnable may start a fade by
 * itself.
 */
#include "presentation/SkelAlphaChanger.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"

using namespace engine;

void SkelAlphaChanger::OnCreate() {
    if (!sa) sa = Ref<skeletal::SkeletonSprite>(GetNode()->GetComponent<skeletal::SkeletonSprite>());
}

void SkelAlphaChanger::OnEnable() {
    // Looks again for a sprite added after creation; one already set is kept.
    OnCreate();
    if (fadeInOnEnable) ChangeAlpha(0, 1, time);
}

void SkelAlphaChanger::ChangeAlpha(float from, float to, float t) {
    if (!sa) OnCreate();
    // Returns before anything is changed, so a fade already running goes on.
    if (!std::isfinite(from) || !std::isfinite(to)) return;
    if (sa) {
        Color c = sa->GetColor();
        c.a = from;
        sa->SetColor(c);
    }
    mT = to;
    // From 0 to 1 in 2 seconds gives 0.5 per second.
    speed = std::isfinite(t) && t > 0 ? std::fabs(to - from) / t : INFINITY;
    changing = true;
}

void SkelAlphaChanger::OnTick() {
    if (!changing || !sa) return;
    Color c = sa->GetColor();
    float step = speed * Time::deltaTime();
    // With target 1, alpha 0.97 and step 0.05 this sets 1 instead of overshooting to 1.02. Nothing
    // here clears changing, so an alpha altered from outside is drawn back to the target.
    if (std::fabs(mT - c.a) <= step) c.a = mT;  // stops exactly at the target and stays there
    else c.a += c.a < mT ? step : -step;
    sa->SetColor(c);
}

void SkelAlphaChanger::Reflect(TypeBuilder<SkelAlphaChanger>& t) {
    t.Base<Component>()
        .Property("sa", [](SkelAlphaChanger* c) { return c->sa.Get(); },
                  [](SkelAlphaChanger* c, skeletal::SkeletonSprite* v) { c->sa = Ref<skeletal::SkeletonSprite>(v); }, true)
        .Field("fadeInOnEnable", &SkelAlphaChanger::fadeInOnEnable, "Fade in from 0 each time it is enabled.")
        .Field("time", &SkelAlphaChanger::time, "Fade duration in seconds.")
        .Field("mT", &SkelAlphaChanger::mT, "Target alpha.", false)
        .Field("speed", &SkelAlphaChanger::speed, "Alpha change per second.", false)
        .Field("changing", &SkelAlphaChanger::changing, "Whether a fade runs (it stays set at the target).", false)
        .Method("ChangeAlpha", &SkelAlphaChanger::ChangeAlpha);
}

/*
 * Schedules the images of a burst on a step scheduler and configures each clone as it is emitted.
 * Init finds the two parent nodes, StartBurst emits the first image and queues the rest, and
 * OnTick runs the steps that are due before it considers a looped burst. Emission settings are
 * read when an image is emitted, so changing them in mid-burst affects the images still to come.
 */
#include "drawing/GenImgMgr.h"

#include <cmath>

#include "drawing/ImgObj.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"

using engine::Transform;
using engine::Vector3;

void GenImgMgr::Init() {
    // A found Sample marks the component as initialised, so the later calls from OnStart and
    // GenStart return here.
    if (Sample) return;
    Transform* self = GetNode()->GetTransform();
    Sample = self->Find("Sample");
    Pool = self->Find("Pool");
    if (AutoActive) StartBurst();
    RunTimer = engine::Time::time();
}

void GenImgMgr::GenStart(Callback act) {
    TouchEvent = std::move(act);
    Init();
    StartBurst();
}

// Accepts the ends in either order. A range with a non-finite end gives 0, and equal ends return
// without using up a random number, as the default SpeedYRange does.
float GenImgMgr::Between(const engine::Vector2& range) {
    float lo = std::min(range.x, range.y), hi = std::max(range.x, range.y);
    if (!std::isfinite(lo) || !std::isfinite(hi)) return 0;
    if (lo == hi) return lo;
    // Both ends included.
    return lo + (hi - lo) * (static_cast<float>(rng_()) / static_cast<float>(std::mt19937::max()));
}

void GenImgMgr::StartBurst() {
    const int amount = Amout;  // taken when the burst starts
    if (amount <= 0) return;
    const double now = engine::Time::time();
    // A negative, zero or non-finite RateTime becomes 0, which makes all the steps due at once.
    // With the defaults of 0.05 and 20 images, the last step is due 0.95 seconds after the start.
    const double rate = std::isfinite(RateTime) && RateTime > 0 ? RateTime : 0;
    engine::Ref<GenImgMgr> self(this);
    EmitOne();
    for (int i = 1; i < amount; ++i)
        steps_.After(now, rate * i, [self] {
            if (GenImgMgr* m = self.Get()) m->EmitOne();
        });
}

void GenImgMgr::EmitOne() {
    Transform* sample = Sample.Get();
    Transform* pool = Pool.Get();
    if (!sample || !pool || sample->GetChildCount() == 0) {
        engine::Log::Error("GenImgMgr on '" + GetNode()->GetName() + "': no image templates under \"Sample\" or no \"Pool\"");
        return;
    }
    // Both bounds are inclusive, hence the minus one; the check for no children above keeps the
    // range from becoming 0 to -1.
    std::uniform_int_distribution<int> pick(0, sample->GetChildCount() - 1);
    engine::Node* clone = sample->GetChild(pick(rng_))->GetNode()->Instantiate(pool);
    // Makes the clone active even when its template is kept inactive.
    clone->SetActive(true);
    ImgObj* img = clone->GetComponent<ImgObj>();
    if (!img) img = clone->AddComponent<ImgObj>();
    // Without a TouchEvent the clone keeps whatever Act it already has.
    if (TouchEvent) img->Act = TouchEvent;
    img->Acc = Acc;
    const float vx = Between(SpeedXRange), vy = Between(SpeedYRange);
    img->SetSpeed(engine::Vector2(vx, vy), Between(RotateSpeedRange));
    img->SetLifeTime(LifeTime, FadeTime);
    Transform* t = clone->GetTransform();
    t->SetLocalEulerAngles(Vector3(0, 0, Between(RandomAngle)));
    // Range is a full size centred on the origin: 1200 by 600 gives x from -600 to 600 and y from
    // -300 to 300.
    t->SetLocalPosition(Vector3(Between({-Range.x / 2, Range.x / 2}), Between({-Range.y / 2, Range.y / 2}), 0));
    const float s = Between(ScaleRange);
    t->SetLocalScale(Vector3(s, s, s));
}

void GenImgMgr::OnTick() {
    const double now = engine::Time::time();
    steps_.Run(now);
    if (LoopRun && now - RunTimer > GenTime) {
        // The timer restarts from the current time, not from the missed deadline, so a long frame
        // leads to one burst and not to several catching up.
        RunTimer = now;
        GenStart(TouchEvent);
    }
}

void GenImgMgr::Reflect(engine::TypeBuilder<GenImgMgr>& t) {
    using G = GenImgMgr;
    t.Base<engine::Component>()
        .Field("Speed", &G::Speed, "informational")
        .Field("Sample", &G::Sample, "parent of the image templates (child \"Sample\")")
        .Field("Pool", &G::Pool, "parent of the clones (child \"Pool\")")
        .Field("Range", &G::Range, "size of the start area around Pool's origin")
        .Field("SpeedXRange", &G::SpeedXRange, "start speed along x (units per second)")
        .Field("SpeedYRange", &G::SpeedYRange, "start speed along y")
        .Field("Acc", &G::Acc, "acceleration of every image")
        .Field("RotateSpeedRange", &G::RotateSpeedRange, "spin in degrees per second")
        .Field("RandomAngle", &G::RandomAngle, "start angle in degrees")
        .Field("ScaleRange", &G::ScaleRange, "uniform start scale")
        .Field("LifeTime", &G::LifeTime, "seconds before an image fades")
        .Field("FadeTime", &G::FadeTime, "seconds of fading")
        .Field("RateTime", &G::RateTime, "seconds between two images of a burst")
        .Field("Amout", &G::Amout, "images per burst")
        .Field("AutoActive", &G::AutoActive, "start a burst at initialisation")
        .Field("LoopRun", &G::LoopRun, "start a burst every GenTime seconds")
        .Field("GenTime", &G::GenTime, "seconds between looped bursts")
        .Field("RunTimer", &G::RunTimer, "time of the last burst start", false)
        .Method("Init", &G::Init)
        .Method("GenStart", &G::GenStart);
}

/*
 * Fills a pool with randomly chosen copies at a steady rate. OnStart finds the two child nodes and
 * arms the timer, OnTick calls MakeCopy for each interval that has passed, and made_ decides when
 * to stop. MakeCopy is also open to scripts, and copies made that way count towards Amout too.
 */
#include "interaction/Rigid2dMgr.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "interaction/RigidBodyBhv.h"

void Rigid2dMgr::OnStart() {
    Sample = engine::Ref<engine::Node>(GetNode()->Find("Sample"));
    Pool = engine::Ref<engine::Node>(GetNode()->Find("Pool"));
    running_ = Amout > 0;
    // The first copy is due at once, on the first tick.
    nextAt_ = engine::Time::time();
}

bool Rigid2dMgr::MakeCopy() {
    engine::Node* sample = Sample.Get();
    engine::Node* pool = Pool.Get();
    if (!sample || !pool || sample->GetChildCount() == 0) {
        engine::Log::Error("Rigid2dMgr '" + GetName() + "': no \"Sample\" child to copy or no \"Pool\"");
        return false;
    }
    std::uniform_int_distribution<int> pick(0, sample->GetChildCount() - 1);
    engine::Node* copy = sample->GetChild(pick(rng_))->Instantiate(pool->GetTransform());
    if (!copy) return false;
    copy->SetActive(true);
    // The copy may not have run its OnStart yet; AddForce looks up the body itself for this case.
    if (auto* bhv = copy->GetComponent<RigidBodyBhv>()) bhv->AddForce(engine::Vector2(1, 1));
    std::uniform_int_distribution<int> angle(0, 179);
    copy->GetTransform()->SetLocalEulerAngles(engine::Vector3(0, 0, static_cast<float>(angle(rng_))));
    std::uniform_real_distribution<float> x(-Range.x / 2, Range.x / 2), y(-Range.y / 2, Range.y / 2);
    // The default Range of 1200 by 600 gives x from -600 to 600 and y from -300 to 300. A side of
    // 0 pins that coordinate to 0.
    copy->GetTransform()->SetLocalPosition(engine::Vector3(Range.x > 0 ? x(rng_) : 0, Range.y > 0 ? y(rng_) : 0, 0));
    ++made_;
    return true;
}

void Rigid2dMgr::OnTick() {
    if (!running_) return;
    // Catches up after a slow frame: with nextAt_ at 1.00 and the time at 1.12, copies are made
    // for 1.00, 1.05 and 1.10, and nextAt_ ends at 1.15. A failed copy stops the run for good, so
    // the error is not logged on every tick.
    while (running_ && engine::Time::time() + 1e-9 >= nextAt_) {
        if (!MakeCopy() || made_ >= Amout) running_ = false;
        nextAt_ += kInterval;
    }
}

void Rigid2dMgr::Reflect(engine::TypeBuilder<Rigid2dMgr>& t) {
    t.Base<engine::Component>()
        .Field("Sample", &Rigid2dMgr::Sample, "child \"Sample\": its children are the templates", false)
        .Field("Pool", &Rigid2dMgr::Pool, "child \"Pool\": parent of the copies", false)
        .Field("Range", &Rigid2dMgr::Range, "size of the scatter box")
        .Field("Amout", &Rigid2dMgr::Amout, "number of copies")
        .Property("Made", &Rigid2dMgr::Made)
        .Method("MakeCopy", &Rigid2dMgr::MakeCopy);
}

/*
 * Scrolls the river pieces left in local x and returns the whole row to its start once a piece
 * reaches leftMax. OnStart derives that limit from the piece count and length, OnTick moves the
 * pieces and tests it, and Change does the reset.
 */
#include "minigames/RiverMove.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"

void RiverMove::OnStart() {
    // Change puts the last piece one length short of this limit: two pieces of 11.4 give -22.8,
    // and piece 1 restarts at -11.4. A later change of rivers or length does not update it.
    leftMax = -(length * static_cast<float>(rivers.size()));
    if (!(length > 0)) engine::Log::Error("RiverMove on '" + GetNode()->GetName() + "': the piece length must be positive");
}

void RiverMove::Change(int index) {
    for (size_t k = 0; k < rivers.size(); ++k) {
        engine::Transform* r = rivers[k].Get();
        if (!r) continue;
        engine::Vector3 p = r->GetLocalPosition();
        r->SetLocalPosition(engine::Vector3(-static_cast<float>(k) * length, p.y, p.z));
    }
}

void RiverMove::OnTick() {
    // A row without length would reset on every frame.
    if (!Go || rivers.empty() || !(length > 0)) return;
    const float step = speed * engine::Time::deltaTime();
    for (size_t i = 0; i < rivers.size(); ++i) {
        engine::Transform* r = rivers[i].Get();
        if (!r) continue;
        engine::Vector3 p = r->GetLocalPosition();
        r->SetLocalPosition(engine::Vector3(p.x - step, p.y, p.z));
        if (r->GetLocalPosition().x <= leftMax + 1e-4f) {
            Change(static_cast<int>(i));
            // Change has just placed the whole row, so going on would shift the later pieces one
            // step out of line.
            break;
        }
    }
}

void RiverMove::Reflect(engine::TypeBuilder<RiverMove>& t) {
    t.Base<engine::Component>()
        .Field("Go", &RiverMove::Go, "scrolling is on")
        .Field("rivers", &RiverMove::rivers, "the river pieces")
        .Field("length", &RiverMove::length, "length of one piece")
        .Field("speed", &RiverMove::speed, "units per second")
        .Field("leftMax", &RiverMove::leftMax, "where the row is put back", false)
        .Method("Change", &RiverMove::Change);
}

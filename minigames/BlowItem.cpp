/*
 * Turns trigger contacts into events without counting the colliders inside: each entry sends
 * currIndex and each exit sends 0, whichever collider it is.
 */
#include "minigames/BlowItem.h"

#include "engine/reflect/TypeBuilder.h"
#include "services/EventMgr.h"

void BlowItem::OnTriggerEnter(engine::Collider*) { EventMgr::Instance()->Send("ZebraBlow", engine::Value(currIndex)); }

void BlowItem::OnTriggerExit(engine::Collider*) { EventMgr::Instance()->Send("ZebraBlow", engine::Value(0)); }

void BlowItem::Reflect(engine::TypeBuilder<BlowItem>& t) {
    t.Base<engine::Component>().Field("currIndex", &BlowItem::currIndex, "number sent when something blows in");
}

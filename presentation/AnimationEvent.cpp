/*
 * Lets animation clips raise events by name: the reflected methods forward their text to EventMgr
 * directly or through SendAnimEvtToEventBus.
 */
#include "presentation/AnimationEvent.h"

#include "engine/reflect/TypeBuilder.h"
#include "script/AnimEvtHook.h"
#include "services/EventMgr.h"

void AnimationEvent::SendEvent(std::string eventType) { EventMgr::Instance()->Send(eventType, engine::Value("")); }

void AnimationEvent::OnAnimEvt(std::string key) { SendAnimEvtToEventBus(key); }

void AnimationEvent::Reflect(engine::TypeBuilder<AnimationEvent>& t) {
    t.Base<engine::Component>()
        .Method("SendEvent", &AnimationEvent::SendEvent)
        .Method("OnAnimEvt", &AnimationEvent::OnAnimEvt);
}

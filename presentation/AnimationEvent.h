#pragma once
// Methods that animation events of clips on the same node name: they raise events on the event
// bus. SendEvent(eventType) sends `eventType` with an empty string; OnAnimEvt(key) sends the
// scripts' key of "EvtAnimEvt" with `key`.
#include <string>

#include "engine/core/Component.h"

class AnimationEvent : public engine::Component {
    SPROUT_OBJECT(AnimationEvent, engine::Component)
public:
    void SendEvent(std::string eventType);
    void OnAnimEvt(std::string key);

    static void Reflect(engine::TypeBuilder<AnimationEvent>& t);
};

#pragma once
// A signal marker that carries a string to the receivers of its signal.
#include <string>

#include "engine/timeline/SignalMarker.h"

class SignalEmitterWithString : public engine::SignalMarker {
    SPROUT_OBJECT(SignalEmitterWithString, engine::SignalMarker)
public:
    std::string param;

    static void Reflect(engine::TypeBuilder<SignalEmitterWithString>& t);
};

/*
 * Makes param available to reflection, on top of what the base marker exposes.
 */
#include "presentation/SignalEmitterWithString.h"

#include "engine/reflect/TypeBuilder.h"

void SignalEmitterWithString::Reflect(engine::TypeBuilder<SignalEmitterWithString>& t) {
    t.Base<engine::SignalMarker>().Field("param", &SignalEmitterWithString::param, "String passed to the receivers");
}

/*
 * Describes a component holding a clip and its volume to the reflection system.
 */
#include "services/AudioData.h"

#include "engine/reflect/TypeBuilder.h"

void AudioData::Reflect(engine::TypeBuilder<AudioData>& t) {
    t.Base<engine::Component>()
        .Field("Clip", &AudioData::Clip, "Audio clip")
        .Field("Volume", &AudioData::Volume, "Volume, 0..100");
}

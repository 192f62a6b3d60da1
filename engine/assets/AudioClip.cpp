/*
 * Stores a sound's encoded bytes with their format, and reflects the format and the byte count
 * through getters without a setter, leaving the bytes themselves out.
 */
#include "engine/assets/AudioClip.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

AudioClip::AudioClip(std::string name, std::string format, std::string bytes)
    : format_(std::move(format)), bytes_(std::move(bytes)) {
    SetName(std::move(name));
}

void AudioClip::Reflect(TypeBuilder<AudioClip>& t) {
    t.Base<Object>()
        .Property("format", [](AudioClip* c) { return c->GetFormat(); })
        .Property("size", [](AudioClip* c) { return static_cast<int64_t>(c->GetBytes().size()); });
}

}  // namespace engine

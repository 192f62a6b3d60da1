/*
 * Builds clips from encoded bytes, keeping the bytes as they came beside the layout that
 * AudioInfo::Read found in their headers, and exposes that layout to reflection through getters
 * alone.
 */
#include "engine/audio/AudioClip.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string name, std::vector<uint8_t> bytes, std::string_view hint,
                                                std::string* error) {
    AudioInfo info;
    std::string why;
    // Parsing comes before the clip exists, so a failure never yields a half-built one.
    if (!AudioInfo::Read(bytes, hint, info, why)) {
        if (error) *error = "audio clip '" + name + "': " + why;
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->SetName(std::move(name));
    clip->bytes_ = std::move(bytes);
    clip->info_ = info;
    return clip;
}

void AudioClip::Reflect(TypeBuilder<AudioClip>& t) {
    t.Base<Object>()
        .Property("length", &AudioClip::GetLength)
        .Property("frequency", &AudioClip::GetFrequency)
        .Property("channels", &AudioClip::GetChannels)
        .Property("samples", &AudioClip::GetSamples);
}

}  // namespace engine

#pragma once
// A sound: its encoded bytes (WAV, OGG or MP3, as a bundle hands them over), its length and
// layout, and a name that the audio services may change (they identify clips by name).
// Backends keep their decoded form with the clip and free it with it.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioInfo.h"
#include "engine/core/Object.h"

namespace engine {

template <class T>
class TypeBuilder;

class AudioClip : public Object {
    SPROUT_OBJECT(AudioClip, Object)
public:
    AudioClip() = default;
    // A clip from encoded bytes; nullptr with `error` set when they are not a sound we read.
    // `hint` is the file extension ("wav", "ogg", "mp3"), used when the bytes do not tell.
    static std::shared_ptr<AudioClip> FromBytes(std::string name, std::vector<uint8_t> bytes, std::string_view hint,
                                                std::string* error = nullptr);

    float GetLength() const { return static_cast<float>(info_.length); }
    double GetLengthExact() const { return info_.length; }
    int GetFrequency() const { return info_.frequency; }
    int GetChannels() const { return info_.channels; }
    int64_t GetSamples() const { return static_cast<int64_t>(info_.samples); }
    AudioFormat GetFormat() const { return info_.format; }
    std::span<const uint8_t> Bytes() const { return bytes_; }

    // The backend's decoded form (opaque here).
    std::shared_ptr<void>& BackendData() { return backendData_; }

    static void Reflect(TypeBuilder<AudioClip>& t);

private:
    std::vector<uint8_t> bytes_;
    AudioInfo info_;
    std::shared_ptr<void> backendData_;
};

}  // namespace engine

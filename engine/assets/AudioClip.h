#pragma once
// A sound as it is stored: the encoded bytes of a WAV, OGG or MP3 file. The audio layer
// decodes it when it plays; `format` is the file's extension in lower case.
#include <string>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class TypeBuilder;

class AudioClip : public Object {
    SPROUT_OBJECT(AudioClip, Object)
public:
    AudioClip() = default;
    AudioClip(std::string name, std::string format, std::string bytes);
    const std::string& GetFormat() const { return format_; }
    const std::string& GetBytes() const { return bytes_; }
    static void Reflect(TypeBuilder<AudioClip>& t);

private:
    std::string format_;
    std::string bytes_;
};

}  // namespace engine

#pragma once
// What a sound file says about itself, read from its bytes without decoding the sound: the
// format, the sample rate, the channels and the length. WAV (PCM and float), Ogg (Vorbis and
// Opus) and MP3 are understood. Both audio backends use these lengths, so a clip lasts the same
// on the silent backend as on the real one.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

enum class AudioFormat { Unknown, Wav, Ogg, Mp3 };

struct AudioInfo {
    AudioFormat format = AudioFormat::Unknown;
    int frequency = 0;
    int channels = 0;
    uint64_t samples = 0;  // per channel
    double length = 0;     // seconds

    // Reads the header (and, for Ogg and MP3, the pages or frames). `hint` is the file
    // extension without the dot, used only when the bytes do not tell. False with `error` set
    // when the bytes are not a sound file this reader understands.
    static bool Read(std::span<const uint8_t> bytes, std::string_view hint, AudioInfo& out, std::string& error);

private:
    static bool ReadWav(std::span<const uint8_t> b, AudioInfo& out, std::string& error);
    static bool ReadOgg(std::span<const uint8_t> b, AudioInfo& out, std::string& error);
    static bool ReadMp3(std::span<const uint8_t> b, AudioInfo& out, std::string& error);
};

}  // namespace engine

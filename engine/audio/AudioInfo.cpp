/*
 * Finds the format, channel count, sample rate and length of a sound from its container headers,
 * without decoding any audio. Read picks one parser from the leading bytes, or from the hint for
 * MP3, and that parser either fills the result and returns true or sets the error and returns
 * false. After a failure the result may be partly filled, so callers should use it only on true.
 * All multi-byte fields go through the little-endian helpers, which do no bounds checks; each
 * parser checks the size first.
 */
#include "engine/audio/AudioInfo.h"

#include <cstring>

namespace engine {
namespace {

// The top byte is widened before its shift because 0x80 or more shifted by 24 does not fit in an
// int.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint64_t U64(const uint8_t* p) { return U32(p) | (uint64_t(U32(p + 4)) << 32); }
// False when the tag would run past the end, so callers may probe near the end of the data without
// their own check.
bool Tag(std::span<const uint8_t> b, size_t at, const char* tag) {
    size_t n = std::strlen(tag);
    return at + n <= b.size() && std::memcmp(b.data() + at, tag, n) == 0;
}

}  // namespace

bool AudioInfo::Read(std::span<const uint8_t> b, std::string_view hint, AudioInfo& out, std::string& error) {
    out = AudioInfo{};
    if (Tag(b, 0, "RIFF") && Tag(b, 8, "WAVE")) return ReadWav(b, out, error);
    if (Tag(b, 0, "OggS")) return ReadOgg(b, out, error);
    // An MP3 without an ID3 tag has no signature, only the eleven set bits that open a frame, so
    // this test comes after the stricter ones.
    if (Tag(b, 0, "ID3") || hint == "mp3" || (b.size() >= 2 && b[0] == 0xFF && (b[1] & 0xE0) == 0xE0))
        return ReadMp3(b, out, error);
    error = b.empty() ? "no data" : "not a WAV, Ogg or MP3 sound";
    return false;
}

bool AudioInfo::ReadWav(std::span<const uint8_t> b, AudioInfo& out, std::string& error) {
    // Chunks after "WAVE": "fmt " gives the layout, "data" the samples. A chunk that claims
    // more bytes than the file holds is read as far as the file goes.
    size_t pos = 12;
    int format = 0, bits = 0;
    uint32_t blockAlign = 0;
    bool haveFmt = false;
    while (pos + 8 <= b.size()) {
        uint32_t size = U32(b.data() + pos + 4);
        size_t body = pos + 8;
        size_t avail = b.size() - body;
        size_t len = size > avail ? avail : size;
        if (Tag(b, pos, "fmt ")) {
            // The fields read below end at byte 16 of the chunk.
            if (len < 16) break;
            const uint8_t* f = b.data() + body;
            format = U16(f);
            out.channels = U16(f + 2);
            out.frequency = static_cast<int>(U32(f + 4));
            blockAlign = U16(f + 12);
            bits = U16(f + 14);
            if (format == 0xFFFE && len >= 26) format = U16(f + 24);  // extensible: the sub-format
            haveFmt = true;
        } else if (Tag(b, pos, "data")) {
            if (!haveFmt) break;
            if (format != 1 && format != 3) {
                error = "WAV with compressed samples (format " + std::to_string(format) + ")";
                return false;
            }
            if (out.channels <= 0 || out.frequency <= 0 || bits <= 0) break;
            // One frame holds a sample for every channel. Without a block size it is computed with
            // bits rounded up to whole bytes: 2 channels of 12 bits give 2 * 2 = 4.
            uint32_t frame = blockAlign ? blockAlign : static_cast<uint32_t>(out.channels * ((bits + 7) / 8));
            if (frame == 0) break;
            out.format = AudioFormat::Wav;
            // A partial frame at the end is dropped: 10 bytes with 4-byte frames count as 2
            // samples per channel.
            out.samples = len / frame;
            out.length = static_cast<double>(out.samples) / out.frequency;
            return true;
        }
        // A chunk cut off by the end of the file has nothing after it, so the walk stops here.
        if (size > avail) break;
        pos = body + size + (size & 1);  // chunks are padded to even sizes
    }
    error = haveFmt ? "WAV without sound data" : "WAV without a valid format chunk";
    return false;
}

bool AudioInfo::ReadOgg(std::span<const uint8_t> b, AudioInfo& out, std::string& error) {
    // The first page carries the codec's identification packet; the last page's granule
    // position is the number of samples at the end of the stream.
    if (b.size() < 27) {
        error = "Ogg stream too short";
        return false;
    }
    // A page header is 27 bytes, the last of which counts the entries of the segment table that
    // follows. With 1 segment the packet starts at byte 28.
    size_t segments = b[26];
    size_t packet = 27 + segments;
    int64_t preSkip = 0;
    if (Tag(b, packet, "\x01vorbis") && packet + 16 <= b.size()) {
        out.channels = b[packet + 11];
        out.frequency = static_cast<int>(U32(b.data() + packet + 12));
    } else if (Tag(b, packet, "OpusHead") && packet + 12 <= b.size()) {
        out.channels = b[packet + 9];
        preSkip = U16(b.data() + packet + 10);
        out.frequency = 48000;  // Opus granules count at 48 kHz whatever the input rate
    } else {
        error = "Ogg stream of an unknown codec";
        return false;
    }
    if (out.frequency <= 0 || out.channels <= 0) {
        error = "Ogg stream with an invalid header";
        return false;
    }
    int64_t granule = -1;
    // Searches backwards for the last page. Starting 27 bytes before the end leaves room for a
    // whole page header, so the 8-byte read at offset 6 stays in bounds.
    for (size_t pos = b.size() >= 27 ? b.size() - 27 : 0;; --pos) {
        if (b[pos] == 'O' && Tag(b, pos, "OggS")) {
            int64_t g = static_cast<int64_t>(U64(b.data() + pos + 6));
            // A position of -1 marks a page on which no packet ends, so the search goes on to an
            // earlier page.
            if (g >= 0) {
                granule = g;
                break;
            }
        }
        // The index is unsigned, so the loop must leave at 0 before the decrement wraps.
        if (pos == 0) break;
    }
    if (granule < 0) {
        error = "Ogg stream without a final position";
        return false;
    }
    // Opus counts its priming samples in the granule: 48312 with a pre-skip of 312 leaves 48000
    // samples, one second. Vorbis subtracts 0.
    int64_t samples = granule - preSkip;
    out.format = AudioFormat::Ogg;
    out.samples = samples > 0 ? static_cast<uint64_t>(samples) : 0;
    out.length = static_cast<double>(out.samples) / out.frequency;
    return true;
}

bool AudioInfo::ReadMp3(std::span<const uint8_t> b, AudioInfo& out, std::string& error) {
    static const int kBitrates[2][3][16] = {
        {// MPEG-1: layer I, II, III
         {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}},
        {// MPEG-2 and 2.5
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}}};
    static const int kRates[3] = {44100, 48000, 32000};
    size_t pos = 0;
    if (Tag(b, 0, "ID3") && b.size() >= 10) {
        // ID3 sizes use 7 bits per byte: 0, 0, 2, 1 means 2 * 128 + 1 = 257. The size leaves out
        // the 10-byte header and the optional 10-byte footer, both added below.
        uint32_t size = (b[6] & 0x7F) << 21 | (b[7] & 0x7F) << 14 | (b[8] & 0x7F) << 7 | (b[9] & 0x7F);
        pos = 10 + size + ((b[5] & 0x10) ? 10 : 0);
    }
    uint64_t samples = 0;
    int frames = 0;
    bool first = true;
    size_t skipped = 0;
    while (pos + 4 <= b.size()) {
        const uint8_t* h = b.data() + pos;
        int version = (h[1] >> 3) & 3;  // 0: 2.5, 2: 2, 3: 1
        // The layer bits run backwards: 3 is layer I, 1 is layer III, and 0 becomes the invalid 4.
        int layer = 4 - ((h[1] >> 1) & 3);
        int brIndex = h[2] >> 4, srIndex = (h[2] >> 2) & 3, padding = (h[2] >> 1) & 1;
        // Also keeps the table lookups below in range and their bitrate nonzero, since columns 0
        // and 15 hold no rate.
        bool valid = h[0] == 0xFF && (h[1] & 0xE0) == 0xE0 && version != 1 && layer != 4 && brIndex != 0 &&
                     brIndex != 15 && srIndex != 3;
        if (!valid) {
            if (frames > 0 && Tag(b, pos, "TAG")) break;  // the trailing tag
            ++pos;
            // Gives up after 65536 stray bytes if no sound frame has turned up; once one has,
            // resyncing is not limited.
            if (++skipped > 65536 && frames == 0) break;
            continue;
        }
        bool mpeg1 = version == 3;
        // MPEG-2 halves the base rate and 2.5 quarters it: 44100 becomes 22050 or 11025.
        int rate = kRates[srIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
        int bitrate = kBitrates[mpeg1 ? 0 : 1][layer - 1][brIndex] * 1000;
        int perFrame = layer == 1 ? 384 : (layer == 3 && !mpeg1) ? 576 : 1152;
        size_t length = layer == 1 ? static_cast<size_t>((12 * bitrate / rate + padding) * 4)
                                   : static_cast<size_t>(perFrame / 8 * bitrate / rate + padding);
        if (length < 4) break;
        // The first frame may be an information frame ("Xing"/"Info"/"VBRI") without sound.
        bool info = false;
        if (first) {
            size_t end = std::min(b.size(), pos + length);
            for (size_t k = pos + 4; k + 4 <= end && k < pos + 40 && !info; ++k)
                info = Tag(b, k, "Xing") || Tag(b, k, "Info") || Tag(b, k, "VBRI");
            // Rate and channels come from the first valid frame, even an information frame, and
            // hold for the whole file.
            out.frequency = rate;
            out.channels = ((h[3] >> 6) & 3) == 3 ? 1 : 2;
            first = false;
        }
        if (!info) {
            // A last frame cut short by the end of the data still counts in full.
            samples += static_cast<uint64_t>(perFrame);
            ++frames;
        }
        pos += length;
    }
    if (frames == 0 || out.frequency <= 0) {
        error = "not an MP3 sound";
        return false;
    }
    out.format = AudioFormat::Mp3;
    out.samples = samples;
    // Every frame is counted, so variable bitrates need no estimate: 100 frames of 1152 samples at
    // 44100 Hz last about 2.61 seconds.
    out.length = static_cast<double>(samples) / out.frequency;
    return true;
}

}  // namespace engine

// The real backend: SDL2_mixer channels. A clip is decoded once, on its first play, into a
// mixer chunk kept with the clip. Channels are added when all are busy.
#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Owns one decoded chunk. The clip and the sources playing it share this object, so the chunk is
// freed when the last of them lets go.
struct Decoded {
    Mix_Chunk* chunk = nullptr;
    ~Decoded() {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

class SdlAudioBackend : public AudioBackend {
public:
    ~SdlAudioBackend() override {
        // Channels are halted first because they may still be reading the tail chunks freed next.
        Mix_HaltChannel(-1);
        for (Mix_Chunk* c : offsets_)
            if (c) Mix_FreeChunk(c);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    bool Open(std::string* error) {
        // The sound libraries under SDL print their own complaints to standard error when there
        // is no device; the caller writes one warning line instead.
        std::fflush(stderr);
        // Keeps a second descriptor for standard error, so that it can be put back below whether
        // or not the device opens.
        int saved = dup(STDERR_FILENO);
        int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
        // The text is copied before the clean-up calls, which could replace SDL's current error.
        std::string why = ok ? "" : SDL_GetError();
        if (!ok) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        std::fflush(stderr);
        if (saved >= 0) {
            dup2(saved, STDERR_FILENO);
            close(saved);
        }
        if (null >= 0) close(null);
        if (!ok) {
            if (error) *error = why;
            return false;
        }
        // Asks what the device really runs at, since Start turns seconds into bytes with these
        // values.
        Mix_QuerySpec(&freq_, &format_, &channels_);
        channelCount_ = Mix_AllocateChannels(32);
        offsets_.assign(static_cast<size_t>(channelCount_), nullptr);
        return true;
    }
    const char* Name() const override { return "sdl"; }

    int Start(AudioClip& clip, bool loop, float volume, double offset) override {
        Mix_Chunk* chunk = ChunkOf(clip);
        if (!chunk) return -1;
        Mix_Chunk* play = chunk;
        Mix_Chunk* partial = nullptr;
        if (offset > 0) {
            // A later start plays the tail of the decoded sound.
            int frame = channels_ * (SDL_AUDIO_BITSIZE(format_) / 8);
            // Whole frames are counted first, so the cut never falls inside a sample or swaps the
            // channels. At 44100 Hz in 16-bit stereo a frame is 4 bytes, and 0.5 s skips 22050 * 4
            // = 88200 bytes.
            Uint32 skip = static_cast<Uint32>(offset * freq_) * static_cast<Uint32>(frame);
            if (skip >= chunk->alen) return -1;
            // This chunk points into the decoded buffer without copying it, so the full chunk must
            // outlive it. Freeing the partial one leaves the samples alone.
            partial = Mix_QuickLoad_RAW(chunk->abuf + skip, chunk->alen - skip);
            if (partial) play = partial;
        }
        int ch = Mix_PlayChannel(-1, play, loop && !partial ? -1 : 0);
        if (ch < 0) {
            // No channel was free, so their number doubles, for example from 32 to 64, and the
            // slots grow with it before the second try.
            channelCount_ = Mix_AllocateChannels(channelCount_ * 2);
            offsets_.resize(static_cast<size_t>(channelCount_), nullptr);
            ch = Mix_PlayChannel(-1, play, loop && !partial ? -1 : 0);
        }
        if (ch < 0) {
            if (partial) Mix_FreeChunk(partial);
            return -1;
        }
        auto& slot = offsets_[static_cast<size_t>(ch)];
        // The tail from this channel's earlier sound is freed only now that the channel plays
        // something else. A start from the beginning leaves null in the slot.
        if (slot) Mix_FreeChunk(slot);
        slot = partial;
        Mix_Volume(ch, ToMixer(volume));
        return ch;
    }
    void Stop(int v) override {
        if (Valid(v)) Mix_HaltChannel(v);
    }
    void Pause(int v) override {
        if (Valid(v)) Mix_Pause(v);
    }
    void Resume(int v) override {
        if (Valid(v)) Mix_Resume(v);
    }
    void SetVolume(int v, float volume) override {
        if (Valid(v)) Mix_Volume(v, ToMixer(volume));
    }

private:
    // SDL_mixer reads channel -1 as all channels, so an unchecked -1 in Stop would halt every
    // sound.
    bool Valid(int v) const { return v >= 0 && v < channelCount_; }
    static int ToMixer(float v) {
        if (!std::isfinite(v)) v = 0;
        // The mixer's range ends at 128, so 0.5 becomes 64.
        return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME));
    }
    Mix_Chunk* ChunkOf(AudioClip& clip) {
        auto& data = clip.BackendData();
        if (!data) {
            auto d = std::make_shared<Decoded>();
            auto bytes = clip.Bytes();
            SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
            d->chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
            if (!d->chunk) Log::Warning("audio clip '" + clip.GetName() + "' does not decode: " + SDL_GetError());
            // Stored even when decoding failed. The null chunk inside makes later plays return -1
            // without another attempt or warning.
            data = d;
        }
        return static_cast<Decoded*>(data.get())->chunk;
    }

    int freq_ = 0, channels_ = 0, channelCount_ = 0;
    Uint16 format_ = 0;
    std::vector<Mix_Chunk*> offsets_;
};

}  // namespace

std::unique_ptr<AudioBackend> CreateSdlAudioBackend(std::string* error) {
    auto b = std::make_unique<SdlAudioBackend>();
    if (!b->Open(error)) return nullptr;
    return b;
}

}  // namespace engine

// Audio: lengths read from WAV, Ogg and MP3 bytes, and source state and time on the engine
// clock (silent backend), including pause, loop, seek, and a clip freed while it plays.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

using namespace engine;

namespace {

using Bytes = std::vector<uint8_t>;

void Put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(Bytes& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void PutTag(Bytes& b, const char* t) { b.insert(b.end(), t, t + std::strlen(t)); }

struct WavSpec {
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    uint32_t frames = 11025;
    bool oddChunkFirst = false;
    uint32_t claimExtra = 0;  // the data chunk claims more bytes than it has
    bool extensible = false;
};

Bytes Wav(const WavSpec& s) {
    Bytes b;
    PutTag(b, "RIFF");
    Put32(b, 0);
    PutTag(b, "WAVE");
    if (s.oddChunkFirst) {
        PutTag(b, "LIST");
        Put32(b, 3);
        b.insert(b.end(), {1, 2, 3, 0});  // padded to even
    }
    PutTag(b, "fmt ");
    Put32(b, s.extensible ? 40 : 16);
    Put16(b, s.extensible ? 0xFFFE : s.format);
    Put16(b, s.channels);
    Put32(b, s.rate);
    uint16_t align = static_cast<uint16_t>(s.channels * s.bits / 8);
    Put32(b, s.rate * align);
    Put16(b, align);
    Put16(b, s.bits);
    if (s.extensible) {
        Put16(b, 22);
        Put16(b, s.bits);
        Put32(b, 0);
        Put16(b, s.format);
        b.insert(b.end(), 14, 0);
    }
    PutTag(b, "data");
    uint32_t size = s.frames * align;
    Put32(b, size + s.claimExtra);
    b.insert(b.end(), size, 0);
    return b;
}

Bytes OggPage(uint64_t granule, const Bytes& packet) {
    Bytes b;
    PutTag(b, "OggS");
    b.push_back(0);
    b.push_back(0);
    Put32(b, static_cast<uint32_t>(granule));
    Put32(b, static_cast<uint32_t>(granule >> 32));
    b.insert(b.end(), 12, 0);  // serial, sequence, checksum
    b.push_back(1);
    b.push_back(static_cast<uint8_t>(packet.size()));
    b.insert(b.end(), packet.begin(), packet.end());
    return b;
}

Bytes Ogg(bool opus, uint32_t rate, uint64_t lastGranule) {
    Bytes id;
    if (opus) {
        PutTag(id, "OpusHead");
        id.push_back(1);
        id.push_back(2);
        Put16(id, 312);
        Put32(id, rate);
    } else {
        id.push_back(1);
        PutTag(id, "vorbis");
        Put32(id, 0);
        id.push_back(2);
        Put32(id, rate);
        id.insert(id.end(), 14, 0);
    }
    Bytes b = OggPage(0, id);
    Bytes mid = OggPage(lastGranule / 2, Bytes(20, 7));
    Bytes last = OggPage(lastGranule, Bytes(20, 9));
    b.insert(b.end(), mid.begin(), mid.end());
    b.insert(b.end(), last.begin(), last.end());
    return b;
}

// MPEG-1 layer III, 128 kbit/s, 44.1 kHz frames of 417 bytes, after an ID3 tag and an
// information frame that carries no sound.
Bytes Mp3(int frames) {
    Bytes b;
    PutTag(b, "ID3");
    b.insert(b.end(), {4, 0, 0, 0, 0, 0, 20});
    b.insert(b.end(), 20, 0);
    auto frame = [&](bool info) {
        size_t start = b.size();
        b.insert(b.end(), {0xFF, 0xFB, 0x90, 0x64});
        b.resize(start + 417, 0);
        if (info) std::memcpy(b.data() + start + 36, "Xing", 4);
    };
    frame(true);
    for (int i = 0; i < frames; ++i) frame(false);
    PutTag(b, "TAG");
    b.insert(b.end(), 125, 0);
    return b;
}

TEST(AudioInfoTest, LengthsFromHeaders) {
    struct Case {
        const char* name;
        Bytes bytes;
        const char* hint;
        double length;  // < 0: refused
    } cases[] = {
        {"wav mono 16-bit", Wav({}), "wav", 0.5},
        {"wav stereo 8-bit", Wav({.channels = 2, .rate = 8000, .bits = 8, .frames = 16000}), "wav", 2.0},
        {"wav float", Wav({.format = 3, .rate = 48000, .bits = 32, .frames = 12000}), "wav", 0.25},
        {"wav extensible", Wav({.channels = 2, .rate = 44100, .frames = 44100, .extensible = true}), "wav", 1.0},
        {"wav odd chunk first", Wav({.oddChunkFirst = true}), "wav", 0.5},
        {"wav data cut short", Wav({.claimExtra = 1000}), "wav", 0.5},
        {"wav compressed", Wav({.format = 2}), "wav", -1},
        {"ogg vorbis", Ogg(false, 44100, 88200), "ogg", 2.0},
        {"ogg opus", Ogg(true, 44100, 48312), "ogg", 1.0},
        {"mp3", Mp3(100), "mp3", 100 * 1152 / 44100.0},
        {"empty", {}, "wav", -1},
        {"garbage", Bytes(64, 0x42), "wav", -1},
        {"riff without fmt", [] { Bytes b; PutTag(b, "RIFF"); Put32(b, 4); PutTag(b, "WAVEdata"); Put32(b, 8); b.resize(28); return b; }(), "", -1},
    };
    for (auto& c : cases) {
        AudioInfo info;
        std::string error;
        bool ok = AudioInfo::Read(c.bytes, c.hint, info, error);
        if (c.length < 0) {
            EXPECT_FALSE(ok) << c.name;
            EXPECT_FALSE(error.empty()) << c.name;
            continue;
        }
        ASSERT_TRUE(ok) << c.name << ": " << error;
        EXPECT_NEAR(info.length, c.length, 1e-9) << c.name;
    }
    std::string error;
    EXPECT_EQ(AudioClip::FromBytes("bad", Bytes(10, 1), "ogg", &error), nullptr);
    EXPECT_NE(error.find("audio clip 'bad'"), std::string::npos);
}

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        RegisterCoreTypes(TypeRegistry::Get());
        RegisterAudioTypes(TypeRegistry::Get());
        World::Get().SetClock(std::make_unique<VirtualClock>(1.0 / 60.0));
        AudioSystem::Install(World::Get(), AudioBackendKind::Silent);
        clip = AudioClip::FromBytes("half", Wav({}), "wav");
        Node* n = Node::Create("speaker");
        source = n->AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->SetClip(clip.get());
    }
    void TearDown() override { World::Reset(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Get().Frame();
    }
    std::shared_ptr<AudioClip> clip;
    AudioSource* source = nullptr;
};

// A half-second clip plays for exactly 30 frames at 60 per second.
TEST_F(AudioSourceTest, PlaysForExactlyItsLength) {
    EXPECT_FLOAT_EQ(clip->GetLength(), 0.5f);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    Frames(29);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->GetTime(), 29 / 60.0, 1e-5);
    Frames(1);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->GetTime(), 0);
    // The game's time scale does not slow sounds.
    Time::SetTimeScale(0);
    source->Play();
    Frames(30);
    EXPECT_FALSE(source->IsPlaying());
    Time::SetTimeScale(1);
}

TEST_F(AudioSourceTest, PauseLoopSeekAndStop) {
    source->Play();
    Frames(12);  // 0.2 s
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    Frames(60);
    EXPECT_NEAR(source->GetTime(), 0.2, 1e-5);
    source->UnPause();
    Frames(17);
    EXPECT_TRUE(source->IsPlaying());
    Frames(1);
    EXPECT_FALSE(source->IsPlaying());

    source->SetLoop(true);
    source->Play();
    Frames(45);  // 0.75 s: the second time round
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->GetTime(), 0.25, 1e-5);

    source->SetTime(0.4f);
    EXPECT_NEAR(source->GetTime(), 0.4, 1e-5);
    source->SetLoop(false);
    EXPECT_NEAR(source->GetTime(), 0.4, 1e-5);
    EXPECT_TRUE(source->IsPlaying());
    source->SetTime(9);  // beyond the end: clamped, so it has ended
    EXPECT_FALSE(source->IsPlaying());

    source->Play();
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->GetTime(), 0);
    source->SetVolume(3);
    EXPECT_EQ(source->GetVolume(), 1);
    source->SetVolume(NAN);
    EXPECT_EQ(source->GetVolume(), 0);
}

// A clip freed while it plays stops its source; nothing reads the freed clip.
TEST_F(AudioSourceTest, FreedClipStopsTheSource) {
    source->SetLoop(true);
    source->Play();
    Frames(2);
    clip.reset();
    EXPECT_FALSE(source->IsPlaying());
    Frames(2);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->GetClip(), nullptr);
}

// Play on enable, stop on disable; a renamed clip keeps its new name.
TEST_F(AudioSourceTest, PlayOnAwakeAndNames) {
    Node* n = Node::Create("music");
    n->SetActive(false);
    auto* s = n->AddComponent<AudioSource>();
    s->SetClip(clip.get());
    n->SetActive(true);
    EXPECT_TRUE(s->IsPlaying());
    n->SetActive(false);
    EXPECT_FALSE(s->IsPlaying());
    clip->SetName("Hall/Sound/Comui_click");
    EXPECT_EQ(s->GetClip()->GetName(), "Hall/Sound/Comui_click");
}

}  // namespace

namespace {

// Without a sound device the run says so in one warning line and nothing else reaches standard
// error (the sound libraries' own complaints are held back).
TEST(AudioDeviceTest, NoDeviceIsOneWarningAndNoNoise) {
    using namespace engine;
    const char* old = std::getenv("SDL_AUDIODRIVER");
    std::string saved = old ? old : "";
    // An unknown driver, and the usual one on a machine without a sound card (where the library
    // under it prints its own complaints).
    for (const char* driver : {"no-such-driver", "alsa"}) {
        SCOPED_TRACE(driver);
        World::Reset();
        setenv("SDL_AUDIODRIVER", driver, 1);
        auto sink = std::make_shared<CaptureSink>();
        Log::AddSink(sink);
        ::testing::internal::CaptureStderr();
        AudioSystem::Install(World::Get(), AudioBackendKind::Auto);
        std::string noise = ::testing::internal::GetCapturedStderr();
        Log::RemoveSink(sink);
        bool opened = std::string(AudioSystem::Get().Backend().Name()) != "silent";
        AudioSystem::Install(World::Get(), AudioBackendKind::Silent);
        World::Reset();
        if (opened) continue;  // this machine has a device for that driver
        auto warnings = sink->Texts(LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].rfind("audio: no sound device (", 0), 0u) << warnings[0];
        // Standard error carries the one log line and nothing from below.
        EXPECT_EQ(noise, "[warning] " + warnings[0] + "\n");
    }
    if (old) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
}

}  // namespace

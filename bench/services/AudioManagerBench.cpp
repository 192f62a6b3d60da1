// 25 effect channels kept busy with short effects and a music channel, on the silent backend:
// per frame two pooled effects start, every 6th frame a sound goes to the busy fixed channel 3
// (a cross-fade), every 30th frame a voice line goes to channel 1 (the music is lowered and
// comes back), and the manager runs its frame work (fades, hand-overs, ducking). The baseline
// makes the same sound starts and volume changes as bare audio-source calls on sources it
// picks by index. Both advance the clock by hand, so neither pays for the rest of a frame.
// Also prints the C++ allocations per frame once warm (expected: 0).
#include <cstdio>
#include <vector>

#include "AllocCounter.h"
#include "BenchRatio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Clock.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "services/AudioManager.h"
#include "services/ServiceTypes.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kFramesPerIteration = 1000;

std::shared_ptr<engine::AudioClip> SilentWav(const char* name, double seconds) {
    const uint32_t rate = 8000, frames = static_cast<uint32_t>(seconds * rate);
    std::vector<uint8_t> b;
    auto put = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    tag("RIFF"), put(36 + frames * 2, 4), tag("WAVE"), tag("fmt "), put(16, 4), put(1, 2), put(1, 2);
    put(rate, 4), put(rate * 2, 4), put(2, 2), put(16, 2), tag("data"), put(frames * 2, 4);
    b.insert(b.end(), static_cast<size_t>(frames) * 2, 0);
    return engine::AudioClip::FromBytes(name, std::move(b), "wav");
}

void Advance() {
    engine::TimeState& t = engine::Time::State();
    t.time += kFrame;
    t.unscaledTime += kFrame;
    t.deltaTime = kFrame;
    t.unscaledDeltaTime = kFrame;
    ++t.frameCount;
}

struct Setup {
    Setup() {
        auto& r = engine::TypeRegistry::Get();
        engine::RegisterCoreTypes(r);
        engine::RegisterAudioTypes(r);
        RegisterServiceTypes(r);
        engine::World::Get().SetClock(std::make_unique<engine::VirtualClock>(kFrame));
        engine::AudioSystem::Install(engine::World::Get(), engine::AudioBackendKind::Silent);
        effect = SilentWav("fx", 0.25);
        voice = SilentWav("voice", 0.3);
        music = SilentWav("music", 60);
        manager = AudioManager::Instance();
        manager->PlayMusic(music.get(), 1);
        engine::Node* bare = engine::Node::Create("Bare");
        for (int i = 0; i < 26; ++i) {
            auto* s = engine::Node::Create("S" + std::to_string(i), bare->GetTransform())->AddComponent<engine::AudioSource>();
            s->playOnAwake = false;
            sources.push_back(s);
        }
        sources[25]->SetLoop(true);
        sources[25]->SetClip(music.get());
        sources[25]->Play();
    }
    std::shared_ptr<engine::AudioClip> effect, voice, music;
    AudioManager* manager = nullptr;
    std::vector<engine::AudioSource*> sources;  // 0..24 effects, 25 music
};

Setup& S() {
    static Setup s;
    return s;
}

long long g_frame = 0;

void ManagerFrame(Setup& s) {
    Advance();
    ++g_frame;
    s.manager->PlaySoundEff2D(s.effect.get(), false, ActionEx(), 1, -1);
    s.manager->PlaySoundEff2D(s.effect.get(), false, ActionEx(), 0.8f, -1);
    if (g_frame % 6 == 0) s.manager->PlaySoundEff2D(s.effect.get(), true, ActionEx(), 1, 3);
    if (g_frame % 30 == 0) s.manager->PlaySoundEff2D(s.voice.get(), false, ActionEx(), 1, 1);
    s.manager->Tick(kFrame);
}

void BareStart(engine::AudioSource* src, engine::AudioClip* clip, bool loop, float volume) {
    src->SetLoop(loop);
    src->SetClip(clip);
    src->SetVolume(volume);
    src->Play();
}

// The same starts and fades as direct calls: sources by index, a volume step for the
// cross-fading channel and the music, and a look at the five voice sources.
void BareFrame(Setup& s) {
    Advance();
    ++g_frame;
    BareStart(s.sources[10 + (g_frame * 2) % 15], s.effect.get(), false, 1);
    BareStart(s.sources[10 + (g_frame * 2 + 1) % 15], s.effect.get(), false, 0.8f);
    if (g_frame % 6 == 0) BareStart(s.sources[3], s.effect.get(), true, 0);
    if (g_frame % 30 == 0) BareStart(s.sources[1], s.voice.get(), false, 1);
    s.sources[3]->SetVolume(static_cast<float>(g_frame % 12) / 12.f);
    bool voiced = false;
    for (int i = 0; i < 5; ++i) voiced |= s.sources[static_cast<size_t>(i)]->IsPlaying();
    s.sources[25]->SetVolume(voiced ? 0.4f : 1.f);
    benchmark::DoNotOptimize(voiced);
}

void BM_AudioManager(benchmark::State& state) {
    Setup& s = S();
    for (auto _ : state)
        for (int i = 0; i < kFramesPerIteration; ++i) ManagerFrame(s);
}

void BM_Baseline_BareSources(benchmark::State& state) {
    Setup& s = S();
    for (auto _ : state)
        for (int i = 0; i < kFramesPerIteration; ++i) BareFrame(s);
}

BENCHMARK(BM_Baseline_BareSources)->MinTime(0.2);
BENCHMARK(BM_AudioManager)->MinTime(0.2);

void ReportAllocations() {
    Setup& s = S();
    for (int i = 0; i < 600; ++i) ManagerFrame(s);  // warm: every channel used, every fade slot too
    size_t before = sprout_bench::AllocationCount();
    for (int i = 0; i < kFramesPerIteration; ++i) ManagerFrame(s);
    size_t after = sprout_bench::AllocationCount();
    int busy = 0;
    for (int i = 0; i < AudioManager::kChannelCount; ++i) busy += s.manager->Channel(i)->IsPlaying() ? 1 : 0;
    std::printf("C++ allocations per frame of AudioManager work: %.3f (%d of 25 channels busy, music %s)\n",
                static_cast<double>(after - before) / kFramesPerIteration, busy,
                s.manager->IsPlayMusic() ? "playing" : "stopped");
}

}  // namespace

int main(int argc, char** argv) {
    ReportAllocations();
    return sprout_bench::RunAndReport(argc, argv,
                                      {{"audio_manager_1000_frames", "BM_AudioManager", "BM_Baseline_BareSources", 2.0}});
}

/*
 * Plays music and effects through engine audio sources and changes their volumes over time. A
 * request by name finds and renames the clip, then the clip overload makes sure Build has run,
 * picks a source and starts it; a sound for a busy fixed channel waits in pending_ until SwapIn
 * starts it after a fade-out. Tick moves the running fades first, then looks at the voice channels
 * to lower or restore the music. Music and effects share one fade table indexed by slot.
 * knownBusyUntil_ is a time estimate and has to be reset or renewed wherever a sound is stopped or
 * paused.
 */
#include "services/AudioManager.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "boot/LocalStorage.h"
#include "boot/Logger.h"
#include "boot/RunEnv.h"
#include "content/ResMgr.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/lua/LuaEnv.h"
#include "engine/reflect/TypeBuilder.h"

using engine::AudioClip;
using engine::AudioSource;

namespace {

constexpr const char* kAudioBgmKey = "bgmVolumScale";
constexpr const char* kAudioEffKey = "effVolumScale";
constexpr float kAudioFixedFade = 0.2f;
constexpr float kAudioMusicFadeIn = 0.5f;

// A NaN would pass through std::clamp unchanged, so a non-finite value becomes 0, which is
// silence.
float AudioClamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f; }

// The pack without one trailing "/".
std::string AudioPackTrimmed(const std::string& pack) {
    if (!pack.empty() && pack.back() == '/') return pack.substr(0, pack.size() - 1);
    return pack;
}

bool ClipNamed(const AudioSource* s, const std::string& name) {
    const AudioClip* c = s ? s->GetClip() : nullptr;
    return c && c->GetName() == name;
}

}  // namespace

void AudioManager::OnCreate() { Build(); }

// Runs its body once. OnCreate calls it, and so do the clip overloads of PlayMusic and
// PlaySoundEff2D, so a sound asked for before OnCreate still finds its sources.
void AudioManager::Build() {
    if (built_) return;
    built_ = true;
    engine::Node* node = GetNode();
    if (!node->GetComponent<engine::AudioListener>()) node->AddComponent<engine::AudioListener>();
    LocalStorage& store = LocalStorage::Instance();
    // Without a stored value the factor keeps what the field already holds, 1 by default. The
    // factors are read before the music source is made because its starting volume is taken from
    // bgmVolumScale.
    if (store.HasKey(kAudioBgmKey)) bgmVolumScale = AudioClamp01(store.GetFloat(kAudioBgmKey));
    if (store.HasKey(kAudioEffKey)) effVolumScale = AudioClamp01(store.GetFloat(kAudioEffKey));

    auto* music = node->AddComponent<AudioSource>();
    music->playOnAwake = false;
    music->SetLoop(true);
    music->SetVolume(bgmVolumScale);
    musicAudio = engine::Ref<AudioSource>(music);

    audioSourceList.clear();
    // The fades, busy marks and pending sounds live in arrays of fixed size, so the bank is held
    // to 0..kChannelCount: an audioSourceNum of 40 makes 25 channels, a negative one makes none.
    const int count = std::clamp(audioSourceNum, 0, kChannelCount);
    for (int i = 1; i <= count; ++i) {
        engine::Node* child = engine::Node::Create("AudioSource" + std::to_string(i), GetTransform());
        auto* source = child->AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->SetLoop(false);
        audioSourceList.emplace_back(source);
    }
}

AudioSource* AudioManager::Channel(int index) const {
    if (index < 0 || index >= static_cast<int>(audioSourceList.size())) return nullptr;
    return audioSourceList[static_cast<size_t>(index)].Get();
}

AudioSource* AudioManager::SlotSource(int slot) const { return slot == kMusicSlot ? musicAudio.Get() : Channel(slot); }

// --- Music ------------------------------------------------------------------------------------

void AudioManager::PlayMusic(const std::string& pack, const std::string& name, float val) {
    try {
        std::string music = pack + name;
        // Compared by the name GetClipByName gives the clip, pack + name. The source must also be
        // playing, so the same music starts afresh after StopMusic.
        if (IsPlayMusic(music)) return;
        AudioClip* clip = GetClipByName(pack, name);
        if (!clip) return;
        currentBG = std::move(music);
        PlayMusic(clip, val);
    } catch (const std::exception& e) {
        Logger::Warning<AudioManager>("PlayMusic",
                                      " Play Music Exception " + pack + "-" + name + ",  Exception: " + e.what());
    }
}

void AudioManager::PlayMusic(AudioClip* clip, float volume) {
    Build();
    AudioSource* m = musicAudio.Get();
    if (!m || !clip) return;
    m->SetClip(clip);
    // StartFade takes the source's present volume as its starting point, so the volume must be 0
    // before the fade is set up; otherwise the new music would come in at the loudness of the old
    // one. With bgmVolumScale 0.5 and volume 0.8 the fade ends at 0.4.
    m->SetVolume(0);
    StartFade(kMusicSlot, bgmVolumScale * volume, kAudioMusicFadeIn);
    m->Play();
}

bool AudioManager::IsPlayMusic(const std::string& music) const {
    AudioSource* m = musicAudio.Get();
    return m && m->IsPlaying() && ClipNamed(m, music);
}

bool AudioManager::IsPlayMusic() const {
    AudioSource* m = musicAudio.Get();
    return m && m->IsPlaying();
}

std::string AudioManager::StopMusic() {
    if (AudioSource* m = musicAudio.Get()) {
        // Ended first, or the next frame would go on changing the volume of a stopped source.
        // currentBG is not cleared, so it still names the last music after the stop.
        EndFade(kMusicSlot);
        m->Stop();
    }
    return currentBG;
}

void AudioManager::MusicAvoid(float cut, float time) {
    AudioSource* m = musicAudio.Get();
    // Tick calls this in each frame with a voice playing; without the isAvoiding test the fade
    // would start over each time, with its elapsed time back at 0.
    if (!m || !m->IsPlaying() || isAvoiding) return;
    avoidCut_ = cut;
    StartFade(kMusicSlot, bgmVolumScale * cut, time);
    isAvoiding = true;
}

void AudioManager::MusicRevert(float time) {
    AudioSource* m = musicAudio.Get();
    if (!m || !isAvoiding || !m->IsPlaying()) return;
    // To the music factor as it is now, also when it changed while the music was lowered.
    StartFade(kMusicSlot, bgmVolumScale, time);
    isAvoiding = false;
}

// --- Effects ----------------------------------------------------------------------------------

float AudioManager::PlaySoundEff2D(const std::string& pack, const std::string& name, bool loop, ActionEx act,
                                   float volume, int channel) {
    try {
        // The trimmed pack becomes part of the clip's name: "ui/" and "click" give "uiclick", and
        // that is the name IsPlaySoundEff and StopSoundEff have to be given.
        AudioClip* clip = GetClipByName(AudioPackTrimmed(pack), name);
        if (!clip) return 0;
        PlaySoundEff2D(clip, loop, std::move(act), volume, channel);
        return clip->GetLength();
    } catch (const std::exception& e) {
        Logger::Warning<AudioManager>("PlaySoundEff2D",
                                      "PlaySoundEff2D Exception " + pack + "-" + name + ",    exception:" + e.what());
        return 0;
    }
}

void AudioManager::PlaySoundEff2D(AudioClip* clip, bool loop, ActionEx act, float volume, int channel) {
    if (!clip) return;
    Build();
    AudioSource* source = nullptr;
    int slot = -1;
    // Channel 0 and negative numbers do not pass this test, nor do numbers from constSource up, so
    // those sounds go to the free pool. So does a fixed number whose channel is missing, since
    // source stays null.
    if (channel > 0 && channel < constSource) {
        source = Channel(channel);
        slot = channel;
        if (source && source->IsPlaying()) {
            // Holds one waiting sound per channel: a second request during the fade-out replaces
            // the first, whose act is then dropped, and the fade-out starts over from the volume
            // reached. The volume is stored without effVolumScale, which SwapIn applies when the
            // sound starts.
            Pending& p = pending_[static_cast<size_t>(channel)];
            p.clip = engine::Ref<AudioClip>(clip);
            p.loop = loop;
            p.volume = volume;
            p.act = std::move(act);
            StartFade(channel, 0, kAudioFixedFade, AfterFade::SwapIn);
            return;
        }
    }
    if (!source) {
        slot = CurrentAudioSlot();
        source = Channel(slot);
    }
    if (!source) return;
    if (slot >= 0 && slot < kChannelCount) {
        // A sound taking the channel ends any fade or hand-over still running on it.
        EndFade(slot);
        // A sound still waiting here belongs to the fade just ended, so it is discarded together
        // with its act and will not be started later.
        Pending& p = pending_[static_cast<size_t>(slot)];
        if (p.clip.WasSet()) {
            p.clip.Reset();
            p.act = ActionEx();
        }
    }
    source->SetLoop(loop);
    source->SetClip(clip);
    source->SetVolume(volume * effVolumScale);
    source->Play();
    if (slot >= 0 && slot < kChannelCount) MarkBusy(slot, clip, loop);
    if (act) ScheduleAfterClip(clip, std::move(act));
}

// A looping sound gets 1e300, a time the clock does not reach, so its mark lasts until it is
// cleared or the channel is started anew. A 2 s clip started at 10.0 is marked until 11.999, after
// which the source itself is asked. A source that did not start gets 0.
void AudioManager::MarkBusy(int slot, AudioClip* clip, bool loop) {
    AudioSource* s = Channel(slot);
    if (!s || !s->IsPlaying()) {
        knownBusyUntil_[static_cast<size_t>(slot)] = 0;
        return;
    }
    // A little short of the end, so a rounding at the very end is asked about, not assumed.
    knownBusyUntil_[static_cast<size_t>(slot)] =
        loop ? 1e300 : engine::Time::unscaledTime() + clip->GetLengthExact() - 1e-3;
}

void AudioManager::ScheduleAfterClip(AudioClip* clip, ActionEx act) {
    // The delay is not tied to the channel: stopping the sound or reusing its channel leaves the
    // call pending, and a looping sound gets it once, after its first pass.
    RunEnv::DelayCall(clip->GetLength(), engine::Delegate<>([act = std::move(act)] { act(engine::Value()); }));
}

int AudioManager::CurrentAudioSlot() const {
    const double now = engine::Time::unscaledTime();
    const int n = std::min(static_cast<int>(audioSourceList.size()), kChannelCount);
    for (int i = std::max(constSource, 0); i < n; ++i) {
        // A channel the manager started and whose sound cannot have ended yet is busy.
        if (knownBusyUntil_[static_cast<size_t>(i)] > now) continue;
        if (AudioSource* s = audioSourceList[static_cast<size_t>(i)].Get(); s && !s->IsPlaying()) return i;
    }
    // Channel 0 is given without asking whether it is playing, so with a full pool a new sound
    // cuts off the one before it there. With an empty bank Channel(0) yields nullptr and
    // PlaySoundEff2D gives up.
    return 0;
}

AudioSource* AudioManager::GetCurrentAudioSource() const { return Channel(CurrentAudioSlot()); }

bool AudioManager::IsPlaySoundEff(const std::string& eff) const {
    for (const auto& r : audioSourceList)
        if (AudioSource* s = r.Get(); s && s->IsPlaying() && ClipNamed(s, eff)) return true;
    return false;
}

void AudioManager::StopSoundEff(const std::string& eff) {
    for (size_t i = 0; i < audioSourceList.size(); ++i) {
        AudioSource* s = audioSourceList[i].Get();
        if (s && s->IsPlaying() && ClipNamed(s, eff)) {
            s->Stop();
            // Without this reset the channel would count as busy until the clip's planned end,
            // closing it to the free-pool search and, on a voice channel, keeping the music
            // lowered.
            if (i < knownBusyUntil_.size()) knownBusyUntil_[i] = 0;
        }
    }
}

void AudioManager::StopSoundEff(AudioClip* clip) {
    if (clip) StopSoundEff(clip->GetName());
}

void AudioManager::StopAllSoudEff() {
    ForgetBusy();
    for (auto& r : audioSourceList)
        if (AudioSource* s = r.Get()) s->Stop();
}

void AudioManager::PlayMixSound(const std::string& pack, const std::string& file) {
    if (!RunEnv::HasLuaEnv()) return;
    engine::Value fn = RunEnv::GetLuaEnv().Get("PlayMixSound");
    auto f = fn.AsFunction();
    if (!f) return;
    const engine::Value args[2] = {engine::Value(pack), engine::Value(file)};
    try {
        f->Call(args);
    } catch (const std::exception& e) {
        Logger::Error<AudioManager>("PlayMixSound", e.what());
    }
}

// --- Volumes and the whole bank ---------------------------------------------------------------

void AudioManager::SetBGMVolumScale(float scale) {
    bgmVolumScale = AudioClamp01(scale);
    // A lowered music stays lowered; it comes back to the new factor when the voice ends.
    StartFade(kMusicSlot, isAvoiding ? bgmVolumScale * avoidCut_ : bgmVolumScale, 1.f);
    LocalStorage::Instance().SetFloat(kAudioBgmKey, bgmVolumScale);
}

void AudioManager::SetEFFVolumScale(float scale) {
    effVolumScale = AudioClamp01(scale);
    LocalStorage::Instance().SetFloat(kAudioEffKey, effVolumScale);
}

void AudioManager::Pause() {
    // The marks assume a clip runs without a break, so a pause makes them wrong; once cleared,
    // they leave the question to the sources themselves.
    ForgetBusy();
    if (AudioSource* m = musicAudio.Get()) m->Pause();
    for (auto& r : audioSourceList)
        if (AudioSource* s = r.Get()) s->Pause();
}

void AudioManager::UnPause() {
    ForgetBusy();
    if (AudioSource* m = musicAudio.Get()) m->UnPause();
    for (auto& r : audioSourceList)
        if (AudioSource* s = r.Get()) s->UnPause();
}

void AudioManager::Stop() {
    StopMusic();
    StopAllSoudEff();
}

void AudioManager::SetMute(bool isMute) {
    if (AudioSource* m = musicAudio.Get()) m->SetMute(isMute);
    for (auto& r : audioSourceList)
        if (AudioSource* s = r.Get()) s->SetMute(isMute);
}

AudioClip* AudioManager::GetClipByName(const std::string& pack, const std::string& name, bool) {
    ResMgr& res = ResMgr::Instance();
    auto* clip = dynamic_cast<AudioClip*>(res.GetAsset(pack, name, "mp3"));
    if (!clip) clip = dynamic_cast<AudioClip*>(res.GetAsset(pack, name, "wav"));
    if (!clip) return nullptr;
    std::string id = pack + name;
    // This joined name is what ClipNamed compares later, so a change to how it is built has to be
    // made in PlayMusic as well.
    if (clip->GetName() != id) clip->SetName(std::move(id));
    return clip;
}

// --- Fades and ducking ------------------------------------------------------------------------

void AudioManager::StartFade(int slot, float to, float seconds, AfterFade then) {
    AudioSource* s = SlotSource(slot);
    if (!s) return;
    // The fade starts from the volume the source has now, so replacing a running one causes no
    // jump. A slot enters fading_ only when it was not active, which keeps it there at most once
    // and the count within the array. A negative or non-finite length becomes 0, and such a fade
    // reaches its target on the next step.
    Fade& f = fades_[static_cast<size_t>(slot)];
    if (!f.active) fading_[static_cast<size_t>(fadingCount_++)] = slot;
    f.active = true;
    f.from = s->GetVolume();
    f.to = AudioClamp01(to);
    f.duration = std::isfinite(seconds) ? std::max(0.f, seconds) : 0.f;
    f.elapsed = 0;
    f.then = then;
}

void AudioManager::EndFade(int slot) {
    Fade& f = fades_[static_cast<size_t>(slot)];
    if (!f.active) return;
    f.active = false;
    // Fills the gap with the last entry: ending slot 3 in {3, 25, 7} leaves {7, 25} and a count of
    // 2. The fade's `then` stays as it was, and StepFades reads it after this call.
    for (int i = 0; i < fadingCount_; ++i)
        if (fading_[static_cast<size_t>(i)] == slot) {
            fading_[static_cast<size_t>(i)] = fading_[static_cast<size_t>(--fadingCount_)];
            break;
        }
}

void AudioManager::StepFades(float dt) {
    // Over a copy: a finished hand-over starts the next fade of its slot.
    const std::array<int, kChannelCount + 1> fading = fading_;
    const int count = fadingCount_;
    for (int i = 0; i < count; ++i) {
        const int slot = fading[static_cast<size_t>(i)];
        Fade& f = fades_[static_cast<size_t>(slot)];
        if (!f.active) continue;
        AudioSource* s = SlotSource(slot);
        if (!s) {
            EndFade(slot);
            continue;
        }
        f.elapsed += dt;
        // Frame steps add up with rounding; a fade ends within a microsecond of its length.
        const bool done = f.elapsed >= f.duration - 1e-6f;
        // A fade from 0 to 0.8 over 0.5 s stands at 0.16 after a first step of 0.1 s, with k =
        // 0.2. A length of 0 counts as done at once, so the division is not reached.
        const float k = done ? 1.f : f.elapsed / f.duration;
        s->SetVolume(f.from + (f.to - f.from) * k);
        if (!done) continue;
        // Ended before SwapIn, whose StartFade then enters the slot in fading_ again; the other
        // way round, the new fade-in would be ended at once.
        EndFade(slot);
        if (f.then == AfterFade::SwapIn) SwapIn(slot);
    }
}

void AudioManager::SwapIn(int slot) {
    AudioSource* s = Channel(slot);
    Pending& p = pending_[static_cast<size_t>(slot)];
    AudioClip* clip = p.clip.Get();
    ActionEx act = std::move(p.act);
    p.act = ActionEx();
    p.clip.Reset();
    if (!s || !clip) return;
    s->Stop();
    s->SetLoop(p.loop);
    s->SetClip(clip);
    s->SetVolume(0);
    StartFade(slot, effVolumScale * p.volume, kAudioFixedFade);
    s->Play();
    MarkBusy(slot, clip, p.loop);
    if (act) ScheduleAfterClip(clip, std::move(act));
}

void AudioManager::OnTick() { Tick(engine::Time::deltaTime()); }

void AudioManager::Tick(float dt) {
    if (!built_ || !musicAudio) return;
    // Fades move before the voice check, so a fade that MusicAvoid or MusicRevert starts below
    // takes its first step in the next frame.
    StepFades(dt);
    bool voice = false;
    const double now = engine::Time::unscaledTime();
    for (int i = 0; i < proConstSource && i < static_cast<int>(audioSourceList.size()); ++i) {
        if (i < kChannelCount && knownBusyUntil_[static_cast<size_t>(i)] > now) {
            voice = true;
            break;
        }
        if (AudioSource* s = Channel(i); s && s->IsPlaying()) {
            voice = true;
            break;
        }
    }
    if (voice)
        MusicAvoid(0.4f, 0.01f);
    else
        MusicRevert(0.5f);
}

void AudioManager::Reflect(engine::TypeBuilder<AudioManager>& t) {
    using M = AudioManager;
    t.Base<engine::Component>()
        .StaticProperty("Instance", [] { return M::Instance(); })
        .Field("bgmVolumScale", &M::bgmVolumScale, "Music volume factor, 0..1; stored under \"bgmVolumScale\"")
        .Field("effVolumScale", &M::effVolumScale, "Effect volume factor, 0..1; stored under \"effVolumScale\"")
        .Property("audioSourceList",
                  [](const M* m) {
                      std::vector<AudioSource*> out;
                      for (auto& r : m->audioSourceList) out.push_back(r.Get());
                      return out;
                  })
        .Field("audioSourceNum", &M::audioSourceNum, "Number of effect channels made at start")
        .Field("proConstSource", &M::proConstSource, "Channels below this index are voice channels")
        .Field("constSource", &M::constSource, "Channels 1 up to below this index can be addressed by number")
        .Property("musicAudio", [](const M* m) { return m->musicAudio.Get(); })
        .Property("currentBG", [](const M* m) { return m->currentBG.empty() ? engine::Value() : engine::Value(m->currentBG); })
        .Property("isAvoiding", [](const M* m) { return m->isAvoiding; })
        .Method("PlayMusic",
                [](M* m, engine::Value a, engine::Value b, engine::Value c) {
                    // (pack, name, val) or (clip, volume)
                    if (auto* clip = a.As<AudioClip>())
                        m->PlayMusic(clip, static_cast<float>(b.AsNumber(1)));
                    else
                        m->PlayMusic(a.AsString(), b.AsString(), static_cast<float>(c.AsNumber(1)));
                },
                engine::Optional{1})
        .Method("IsPlayMusic",
                [](const M* m, engine::Value music) {
                    return music.IsString() ? m->IsPlayMusic(music.AsString()) : m->IsPlayMusic();
                },
                engine::Optional{1})
        .Method("StopMusic",
                [](M* m) {
                    std::string bg = m->StopMusic();
                    return bg.empty() ? engine::Value() : engine::Value(bg);
                })
        .Method("MusicAvoid", &M::MusicAvoid)
        .Method("MusicRevert", &M::MusicRevert)
        .Method("PlaySoundEff2D",
                [](M* m, std::string pack, std::string name, bool loop, ActionEx act, engine::Value volume,
                   engine::Value channel) {
                    // With channel left out, -1 is passed and the sound goes to the free pool; a
                    // volume left out counts as 1.
                    return m->PlaySoundEff2D(pack, name, loop, std::move(act), static_cast<float>(volume.AsNumber(1)),
                                             static_cast<int>(channel.AsInt(-1)));
                },
                engine::Optional{4})
        .Method("PlaySoundEff2D",
                [](M* m, AudioClip* clip, bool loop, ActionEx act, engine::Value volume, engine::Value channel) {
                    m->PlaySoundEff2D(clip, loop, std::move(act), static_cast<float>(volume.AsNumber(1)),
                                      static_cast<int>(channel.AsInt(-1)));
                },
                engine::Optional{4})
        .Method("GetCurrentAudioSource", &M::GetCurrentAudioSource)
        .Method("IsPlaySoundEff", &M::IsPlaySoundEff)
        .Method("StopSoundEff",
                [](M* m, engine::Value eff) {
                    if (auto* clip = eff.As<AudioClip>())
                        m->StopSoundEff(clip);
                    else
                        m->StopSoundEff(eff.AsString());
                })
        .Method("StopAllSoudEff", &M::StopAllSoudEff)
        .Method("PlayMixSound", &M::PlayMixSound)
        .Method("SetBGMVolumScale", &M::SetBGMVolumScale)
        .Method("SetEFFVolumScale", &M::SetEFFVolumScale)
        .Method("GetBGMVolumScale", &M::GetBGMVolumScale)
        .Method("GetEFFVolumScale", &M::GetEFFVolumScale)
        .Method("Pause", &M::Pause)
        .Method("UnPause", &M::UnPause)
        .Method("Stop", &M::Stop)
        .Method("SetMute", &M::SetMute)
        .Method("GetClipByName",
                [](M* m, std::string pack, std::string name, bool cache) { return m->GetClipByName(pack, name, cache); },
                engine::Optional{1})
        .Method("Init", [](M* m) { m->Init(); });
}

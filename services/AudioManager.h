#pragma once
// The game's music and sound effects: a persistent service on the node "DDOLGameObject", so the
// music goes on across scene changes. One looping music channel and a bank of 25 effect
// channels, "AudioSource1".."AudioSource25" (list index 0..24):
//   0        voice channel, used only when the free pool is full
//   1..4     fixed channels that are also voice channels
//   5..9     fixed channels: a new sound on a busy one fades the old out over 0.2 s, then fades
//            itself in over 0.2 s
//   10..24   the free pool
// While any voice channel (0..4) plays, the music is lowered to 40 % of its factor.
//
// Clips are found by bundle (pack) and asset name and renamed pack + name; music and effects
// are later recognised by that name. The two volume factors are stored under "bgmVolumScale"
// and "effVolumScale".
//
// Fades run in the manager's frame tick on scaled game time, one per channel (a new fade of a
// channel replaces the running one); nothing is allocated per frame.
#include <array>
#include <string>
#include <vector>

#include "boot/ActionEx.h"
#include "boot/DDOLSingleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"

class AudioManager : public DDOLSingleton<AudioManager> {
    SPROUT_OBJECT(AudioManager, engine::Component)
public:
    static constexpr int kChannelCount = 25;

    float bgmVolumScale = 1;
    float effVolumScale = 1;
    std::vector<engine::Ref<engine::AudioSource>> audioSourceList;
    int audioSourceNum = kChannelCount;
    int proConstSource = 5;
    int constSource = 10;
    engine::Ref<engine::AudioSource> musicAudio;
    std::string currentBG;  // empty: none
    bool isAvoiding = false;

    // Music by name: the same music playing is not restarted; a missing clip keeps the current
    // music. Failures are logged as warnings.
    void PlayMusic(const std::string& pack, const std::string& name, float val);
    // `clip` on the music channel, faded in from 0 to bgmVolumScale × volume over 0.5 s.
    void PlayMusic(engine::AudioClip* clip, float volume);
    bool IsPlayMusic(const std::string& music) const;
    bool IsPlayMusic() const;
    // Stops the music; returns currentBG.
    std::string StopMusic();
    void MusicAvoid(float cut, float time);
    void MusicRevert(float time);

    // Effect by name (one trailing "/" of the pack is dropped); the clip length in seconds, 0
    // when the clip is missing or playing failed.
    float PlaySoundEff2D(const std::string& pack, const std::string& name, bool loop, ActionEx act, float volume,
                         int channel);
    // Effect by clip; `act` runs once, one clip length of game time after playing starts.
    void PlaySoundEff2D(engine::AudioClip* clip, bool loop, ActionEx act, float volume, int channel);
    // The first idle channel of the free pool; channel 0 when all are busy.
    engine::AudioSource* GetCurrentAudioSource() const;
    bool IsPlaySoundEff(const std::string& eff) const;
    void StopSoundEff(const std::string& eff);
    void StopSoundEff(engine::AudioClip* clip);
    void StopAllSoudEff();
    // Calls the scripts' global function PlayMixSound(pack, file) in the shared environment.
    void PlayMixSound(const std::string& pack, const std::string& file);

    // Tweens the music to `scale` over 1 s (kept lowered while ducked) and stores the factor.
    void SetBGMVolumScale(float scale);
    // New effects only; stored.
    void SetEFFVolumScale(float scale);
    float GetBGMVolumScale() const { return bgmVolumScale; }
    float GetEFFVolumScale() const { return effVolumScale; }
    void Pause();
    void UnPause();
    void Stop();
    void SetMute(bool isMute);

    // Asset `name` of bundle `pack` (asked with the hint "mp3", then "wav"), renamed pack + name;
    // nullptr when it is not an audio clip. `cache` has no effect.
    engine::AudioClip* GetClipByName(const std::string& pack, const std::string& name, bool cache = true);
    void Init() override {}

    // One frame of the manager's own work: fades, hand-overs and the music ducking (the frame
    // tick calls it with the scaled frame time).
    void Tick(float dt);

    // The channel at `index` (0..24), or nullptr.
    engine::AudioSource* Channel(int index) const;

    static void Reflect(engine::TypeBuilder<AudioManager>& t);

protected:
    void OnCreate() override;
    void OnTick() override;

private:
    enum class AfterFade { Nothing, SwapIn };
    struct Fade {
        bool active = false;
        float from = 0, to = 0, duration = 0, elapsed = 0;
        AfterFade then = AfterFade::Nothing;
    };
    // A sound waiting for its fixed channel to fade out.
    struct Pending {
        engine::Ref<engine::AudioClip> clip;
        bool loop = false;
        float volume = 1;
        ActionEx act;
    };
    static constexpr int kMusicSlot = kChannelCount;

    void StartFade(int slot, float to, float seconds, AfterFade then = AfterFade::Nothing);
    void StepFades(float dt);
    void EndFade(int slot);
    int CurrentAudioSlot() const;
    void SwapIn(int slot);
    engine::AudioSource* SlotSource(int slot) const;
    static void ScheduleAfterClip(engine::AudioClip* clip, ActionEx act);
    void Build();

    // Marks a channel the manager just started: until (unscaled) `until` it is known to play,
    // so the free-pool search need not ask it. 0: unknown, ask the channel.
    void MarkBusy(int slot, engine::AudioClip* clip, bool loop);
    void ForgetBusy() { knownBusyUntil_.fill(0); }

    std::array<Fade, kChannelCount + 1> fades_{};
    // The slots with a running fade, in no order (most frames have one or two, or none).
    std::array<int, kChannelCount + 1> fading_{};
    int fadingCount_ = 0;
    std::array<double, kChannelCount> knownBusyUntil_{};
    std::array<Pending, kChannelCount> pending_{};
    float avoidCut_ = 1;  // the factor the lowered music is at (of bgmVolumScale)
    bool built_ = false;
};

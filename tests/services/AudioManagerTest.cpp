// Audio channels on the silent backend and the virtual clock: music not restarted, voice
// channels lowering the music (and the full pool falling back to voice channel 0), the fixed
// channels' cross-fade and its callback time, pack names with a trailing "/", the effect factor
// for new effects only, the stored factors, and the scripts' PlayMixSound.
#include "tests/services/AudioUiWorld.h"

#include "engine/audio/AudioListener.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/AudioManager.h"
#include "services/AudioMgr.h"
#include "tests/support/FakeNative.h"

namespace audioui_test {
namespace {

constexpr const char* kPack = "Hall/Sound/Com";
constexpr const char* kLower = "hall/sound/com";

class AudioManagerTest : public AudioUiWorld {
protected:
    void SetUp() override {
        AudioUiWorld::SetUp();
        AddClip(kLower, "bgm", 30);
        AddClip(kLower, "bgm2", 30);
        AddClip(kLower, "voice", 1.0);
        AddClip(kLower, "blip", 0.5);
        AddClip(kLower, "long", 5);
    }
    AudioManager& am() { return *AudioManager::Instance(); }
    float MusicVolume() { return am().musicAudio->GetVolume(); }
    engine::AudioSource& Ch(int i) { return *am().Channel(i); }
};

TEST_F(AudioManagerTest, BuildsTheBankOnceWithNamedChannels) {
    AudioManager& m = am();
    ASSERT_EQ(m.audioSourceList.size(), 25u);
    EXPECT_EQ(m.audioSourceList[0]->GetNode()->GetName(), "AudioSource1");
    EXPECT_EQ(m.audioSourceList[24]->GetNode()->GetName(), "AudioSource25");
    EXPECT_TRUE(m.musicAudio->GetLoop());
    EXPECT_NE(m.GetNode()->GetComponent<engine::AudioListener>(), nullptr);
}

// Playing the music that already plays neither restarts it nor changes its volume.
TEST_F(AudioManagerTest, SameMusicIsNotRestarted) {
    am().PlayMusic(kPack, "bgm", 0.8f);
    EXPECT_EQ(am().currentBG, "Hall/Sound/Combgm");
    RunUntil(1.0);
    EXPECT_NEAR(MusicVolume(), 0.8f, 1e-4);
    const float t = am().musicAudio->GetTime();
    am().musicAudio->SetVolume(0.3f);
    am().PlayMusic(kPack, "bgm", 1);
    Frames(5);
    EXPECT_NEAR(MusicVolume(), 0.3f, 1e-4);
    EXPECT_GT(am().musicAudio->GetTime(), t);
    // A missing clip keeps the current music.
    am().PlayMusic(kPack, "nothing", 1);
    EXPECT_TRUE(am().IsPlayMusic("Hall/Sound/Combgm"));
    EXPECT_EQ(am().StopMusic(), "Hall/Sound/Combgm");
    EXPECT_FALSE(am().IsPlayMusic());
}

TEST_F(AudioManagerTest, MusicFadesInOverHalfASecond) {
    am().PlayMusic(kPack, "bgm", 1);
    EXPECT_FLOAT_EQ(MusicVolume(), 0);
    RunUntil(0.25);
    EXPECT_NEAR(MusicVolume(), 0.5f, 0.05f);
    RunUntil(0.6);
    EXPECT_NEAR(MusicVolume(), 1.f, 1e-4);
}

// With all 15 free-pool channels busy a pooled effect plays on channel 0, which lowers the music.
TEST_F(AudioManagerTest, FullPoolFallsBackToChannelZeroAndDucks) {
    am().PlayMusic(kPack, "bgm", 1);
    RunUntil(0.6);
    for (int i = 0; i < 15; ++i) am().PlaySoundEff2D(kPack, "long", false, {}, 1, -1);
    for (int i = 10; i < 25; ++i) EXPECT_TRUE(Ch(i).IsPlaying()) << i;
    EXPECT_FALSE(Ch(0).IsPlaying());
    Frames(2);
    EXPECT_NEAR(MusicVolume(), 1.f, 1e-4);
    am().PlaySoundEff2D(kPack, "voice", false, {}, 1, -1);
    EXPECT_TRUE(Ch(0).IsPlaying());
    EXPECT_EQ(Ch(0).GetClip()->GetName(), "Hall/Sound/Comvoice");
    Frames(2);
    EXPECT_TRUE(am().isAvoiding);
    EXPECT_NEAR(MusicVolume(), 0.4f, 1e-4);
}

// Channel 2 is a voice channel: the music drops while it plays and is back 0.5 s after it ends.
// Channel 7 is not.
TEST_F(AudioManagerTest, VoiceChannelDucksFixedChannelDoesNot) {
    am().PlayMusic(kPack, "bgm", 1);
    RunUntil(0.6);
    am().PlaySoundEff2D(kPack, "long", false, {}, 1, 7);
    Frames(3);
    EXPECT_FALSE(am().isAvoiding);
    EXPECT_NEAR(MusicVolume(), 1.f, 1e-4);

    const double start = Now();
    am().PlaySoundEff2D(kPack, "voice", false, {}, 1, 2);
    Frames(2);
    EXPECT_NEAR(MusicVolume(), 0.4f, 1e-4);
    RunUntil(start + 1.0 + 0.25);
    EXPECT_FALSE(Ch(2).IsPlaying());
    EXPECT_GT(MusicVolume(), 0.45f);
    EXPECT_LT(MusicVolume(), 0.95f);
    RunUntil(start + 1.0 + 0.56);
    EXPECT_NEAR(MusicVolume(), 1.f, 1e-4);
}

// Two sounds for fixed channel 3: the first fades out over 0.2 s, the second fades in over
// 0.2 s, and the second's callback comes one clip length after it started playing.
TEST_F(AudioManagerTest, FixedChannelCrossFadeAndCallbackTime) {
    std::vector<double> calls;
    ActionEx first([&](engine::Value) { calls.push_back(-Now()); });
    ActionEx second([&](engine::Value) { calls.push_back(Now()); });
    am().PlaySoundEff2D(kPack, "long", false, first, 1, 3);
    Frames(1);
    const double t0 = Now();
    am().PlaySoundEff2D(kPack, "blip", false, second, 1, 3);
    EXPECT_EQ(Ch(3).GetClip()->GetName(), "Hall/Sound/Comlong");
    RunUntil(t0 + 0.1);
    EXPECT_NEAR(Ch(3).GetVolume(), 0.5f, 0.06f);
    RunUntil(t0 + 0.2);
    // Handed over: the new clip plays from volume 0 up.
    EXPECT_EQ(Ch(3).GetClip()->GetName(), "Hall/Sound/Comblip");
    const double swapped = Now();
    EXPECT_LT(Ch(3).GetVolume(), 0.15f);
    RunUntil(swapped + 0.1);
    EXPECT_NEAR(Ch(3).GetVolume(), 0.5f, 0.06f);
    RunUntil(swapped + 0.2);
    EXPECT_NEAR(Ch(3).GetVolume(), 1.f, 1e-4);
    RunUntil(swapped + 0.6);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NEAR(calls[0], swapped + 0.5, kStep + 1e-6);
}

// PlaySoundEff2D drops one trailing "/" of the pack; StopSound and IsSoundPlaying take either form.
TEST_F(AudioManagerTest, TrailingSlashPackNamesNameTheSameClip) {
    EXPECT_FLOAT_EQ(LuaCall::PlaySound("Hall/Sound/Com/", "long", false, {}, 1, -1), 5.f);
    EXPECT_TRUE(LuaCall::IsSoundPlaying("Hall/Sound/Com/", "long"));
    EXPECT_TRUE(LuaCall::IsSoundPlaying(kPack, "long"));
    LuaCall::StopSound("Hall/Sound/Com/", "long");
    EXPECT_FALSE(am().IsPlaySoundEff("Hall/Sound/Comlong"));
    LuaCall::PlaySound(kPack, "long", false, {}, 1, -1);
    LuaCall::StopSound(kPack, "long");
    EXPECT_FALSE(am().IsPlaySoundEff("Hall/Sound/Comlong"));
    EXPECT_FLOAT_EQ(LuaCall::PlaySound(kPack, "missing", false, {}, 1, -1), 0.f);
}

// The effect factor applies to effects started after it changed, and both factors are stored.
TEST_F(AudioManagerTest, EffectFactorForNewEffectsOnlyAndStored) {
    am().PlaySoundEff2D(kPack, "long", false, {}, 1, -1);
    engine::AudioSource* before = am().audioSourceList[10].Get();
    am().SetEFFVolumScale(0.5f);
    am().PlaySoundEff2D(kPack, "long", false, {}, 1, -1);
    EXPECT_FLOAT_EQ(before->GetVolume(), 1.f);
    EXPECT_FLOAT_EQ(Ch(11).GetVolume(), 0.5f);
    am().SetBGMVolumScale(0.25f);
    EXPECT_FLOAT_EQ(LocalStorage::Instance().GetFloat("effVolumScale"), 0.5f);
    EXPECT_FLOAT_EQ(LocalStorage::Instance().GetFloat("bgmVolumScale"), 0.25f);
}

TEST_F(AudioManagerTest, StoredFactorsAreReadAtStart) {
    LocalStorage::Instance().SetFloat("bgmVolumScale", 0.3f);
    LocalStorage::Instance().SetFloat("effVolumScale", 0.6f);
    EXPECT_FLOAT_EQ(am().bgmVolumScale, 0.3f);
    EXPECT_FLOAT_EQ(am().effVolumScale, 0.6f);
    EXPECT_FLOAT_EQ(am().musicAudio->GetVolume(), 0.3f);
}

// A music factor changed while the music is lowered keeps it lowered, and the music comes back
// to the new factor, not to the one it had before.
TEST_F(AudioManagerTest, DuckingRestoresTheCurrentFactor) {
    am().PlayMusic(kPack, "bgm", 1);
    RunUntil(0.6);
    const double start = Now();
    am().PlaySoundEff2D(kPack, "long", false, {}, 1, 1);
    Frames(2);
    am().SetBGMVolumScale(0.5f);
    RunUntil(start + 1.5);
    EXPECT_NEAR(MusicVolume(), 0.2f, 1e-4);
    RunUntil(start + 5.0 + 0.6);
    EXPECT_NEAR(MusicVolume(), 0.5f, 1e-4);
}

TEST_F(AudioManagerTest, StopPauseAndMuteReachEveryChannel) {
    am().PlayMusic(kPack, "bgm", 1);
    am().PlaySoundEff2D(kPack, "long", true, {}, 1, 5);
    am().SetMute(true);
    EXPECT_TRUE(am().musicAudio->GetMute());
    EXPECT_TRUE(Ch(5).GetMute());
    am().Pause();
    EXPECT_TRUE(Ch(5).IsPaused());
    am().UnPause();
    EXPECT_TRUE(Ch(5).IsPlaying());
    am().StopAllSoudEff();
    EXPECT_FALSE(Ch(5).IsPlaying());
    EXPECT_TRUE(am().IsPlayMusic());
    am().Stop();
    EXPECT_FALSE(am().IsPlayMusic());
}

// A looping sound's callback comes once, after one clip length.
TEST_F(AudioManagerTest, LoopingCallbackComesOnce) {
    int calls = 0;
    am().PlaySoundEff2D(kPack, "blip", true, ActionEx([&](engine::Value) { ++calls; }), 1, -1);
    RunUntil(2.0);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(am().IsPlaySoundEff("Hall/Sound/Comblip"));
}

TEST_F(AudioManagerTest, PlayMixSoundCallsTheScripts) {
    Run("mixed = nil; function PlayMixSound(pack, file) mixed = pack .. '|' .. file end");
    am().PlayMixSound("Level1/Mix", "m1");
    EXPECT_EQ(lua().Get("mixed").AsString(), "Level1/Mix|m1");
    Run("PlayMixSound = nil");
    am().PlayMixSound("Level1/Mix", "m2");  // no function: nothing
    EXPECT_EQ(lua().Get("mixed").AsString(), "Level1/Mix|m1");
}

// The facade from scripts: a click on a button subscribed with SetOptEvent plays the click sound.
TEST_F(AudioManagerTest, ScriptsReachTheSoundEntries) {
    AddClip(kLower, "ui_click", 0.2);
    Run(R"(
        len = LuaCall.PlaySound("Hall/Sound/Com", "voice", false, nil, 1, 2)
        playing = LuaCall.IsSoundPlaying("Hall/Sound/Com", "voice")
        LuaCall.SetEFFVal(0.5)
        LuaCall.SetBGMVal(0.5)
        LuaCall.PlayMusic("Hall/Sound/Com", "bgm2", 1)
        bg = LuaCall.StopBGM()
    )");
    EXPECT_DOUBLE_EQ(lua().Get("len").AsNumber(), 1.0);
    EXPECT_TRUE(lua().Get("playing").AsBool());
    EXPECT_EQ(lua().Get("bg").AsString(), "Hall/Sound/Combgm2");
    EXPECT_FLOAT_EQ(am().effVolumScale, 0.5f);
    Run("LuaCall.StopAllSounds()");
    EXPECT_FALSE(am().IsPlaySoundEff("Hall/Sound/Comvoice"));
    // A button subscribed with SetOptEvent plays the click sound on its click.
    engine::Node* btnNode = engine::Node::Create("Btn");
    btnNode->UseTransform<engine::RectTransform>();
    auto* btn = btnNode->AddComponent<engine::Button>();
    int clicks = 0;
    LuaCall::SetOptEvent(btnNode->GetTransform(), "PointClick", ActionEx([&](engine::Value) { ++clicks; }), true);
    btn->GetOnClick()->Invoke();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(am().IsPlaySoundEff("Hall/Sound/Comui_click"));
    EXPECT_EQ(am().Channel(10)->GetClip()->GetName(), "Hall/Sound/Comui_click");
    EXPECT_FLOAT_EQ(am().Channel(10)->GetVolume(), 0.5f);  // volume 1 × the effect factor
}

}  // namespace
}  // namespace audioui_test

namespace audioui_test {
namespace {

// The Android diagnostic shows each stream's largest volume, asked every frame; off Android it
// leaves its texts alone.
TEST_F(AudioUiWorld, AndroidDiagnosticShowsStreamMaxima) {
    auto runtime = std::make_shared<test_support::FakeAndroidRuntime>();
    runtime->Class(AudioMgr::kServiceClass)->On(AudioMgr::maxVolume, [](const std::vector<NativeValue>& args) {
        return NativeValue(int32_t{10 + NativeAs<int>(args.at(0), -1)});
    });
    AndroidRuntime::Install(runtime);
    engine::Node* n = engine::Node::Create("Diag");
    n->SetActive(false);
    auto* diag = n->AddComponent<AudioMgr>();
    auto* music = engine::Node::Create("Music")->AddComponent<engine::Text>();
    auto* dtmf = engine::Node::Create("Dtmf")->AddComponent<engine::Text>();
    diag->STREAM_MUSIC_Text = engine::Ref<engine::Text>(music);
    diag->STREAM_DTMF_Text = engine::Ref<engine::Text>(dtmf);
    n->SetActive(true);
    Frames(1);
    EXPECT_EQ(music->GetText(), "13");
    EXPECT_EQ(dtmf->GetText(), "18");
    EXPECT_EQ(runtime->Class(AudioMgr::kServiceClass)->Count(AudioMgr::maxVolume), 7);
    AndroidRuntime::Install(nullptr);
    AudioMgr::AudioService().reset();
}

}  // namespace
}  // namespace audioui_test

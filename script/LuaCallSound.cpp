// LuaCall: music, sound effects and screen effects.
#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "script/LuaCall.h"
#include "services/AudioManager.h"
#include "services/SEManger.h"

namespace {

// Drops one trailing slash, so "Hall/Sound/Com/" and "Hall/Sound/Com" give the same text. The size
// test keeps back() from being called on an empty string.
std::string SoundPackTrimmed(const std::string& pack) {
    if (!pack.empty() && pack.back() == '/') return pack.substr(0, pack.size() - 1);
    return pack;
}

}  // namespace

void LuaCall::PlayMusic(const std::string& pack, const std::string& name, float val) {
    AudioManager::Instance()->PlayMusic(pack, name, val);
}

float LuaCall::PlaySound(const std::string& pack, const std::string& name, bool loop, ActionEx act, float val,
                         int channel) {
    return AudioManager::Instance()->PlaySoundEff2D(pack, name, loop, std::move(act), val, channel);
}

std::string LuaCall::StopBGM() { return AudioManager::Instance()->StopMusic(); }

void LuaCall::StopSound(const std::string& pack, const std::string& name) {
    // The key is pack and name joined with no separator: "Hall/Sound/Com/" and "ui_click" become
    // "Hall/Sound/Comui_click". IsSoundPlaying builds its key the same way, and the two must stay
    // alike.
    AudioManager::Instance()->StopSoundEff(SoundPackTrimmed(pack) + name);
}

bool LuaCall::IsSoundPlaying(const std::string& pack, const std::string& name) {
    // With the same trimming as PlaySound, so "Hall/Sound/Com/" asks for the clip it started.
    return AudioManager::Instance()->IsPlaySoundEff(SoundPackTrimmed(pack) + name);
}

void LuaCall::StopAllSounds() { AudioManager::Instance()->StopAllSoudEff(); }
void LuaCall::SetBGMVal(float scale) { AudioManager::Instance()->SetBGMVolumScale(scale); }
void LuaCall::SetEFFVal(float scale) { AudioManager::Instance()->SetEFFVolumScale(scale); }

engine::Node* LuaCall::PlayEffect(const std::string& SEName, const engine::Vector3& ScreenVector,
                                  engine::Transform* camera, int order, const std::string& colorText) {
    // The camera is optional, and a null one is passed on as a null node.
    return SEManger::Instance()->SpawnSEwithScreen(SEName, ScreenVector, camera ? camera->GetNode() : nullptr, order,
                                                   colorText);
}

void LuaCall::ClearSE() { SEManger::Instance()->ClearAllSE(); }

void LuaCall::PlayParticle(engine::Transform* trans, bool play) {
    // A null node and a node without a particle system are both ignored. Only the system on the
    // node itself is driven from here, since children are not searched.
    auto* ps = trans ? trans->GetNode()->GetComponent<engine::ParticleSystem>() : nullptr;
    if (!ps) return;
    if (play)
        ps->Play();
    else
        ps->Stop();
}

// Goes through PlaySound with a fixed clip, played once without a callback, so it can be stopped
// with StopSound under the same pack and name.
void LuaCall::PlayClickSound() { PlaySound("Hall/Sound/Com", "ui_click", false, ActionEx(), 1, -1); }

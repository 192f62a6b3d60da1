#pragma once
// Plays the node's classic animation on real time, so it runs while the game's time is
// paused: each frame the default clip is sampled at the progress made since Play.
#include "engine/anim/Animation.h"
#include "engine/core/Component.h"

class MakeAniUnscaleTime : public engine::Component {
    SPROUT_OBJECT(MakeAniUnscaleTime, engine::Component)
public:
    engine::Animation* GetAnimation() const { return animation_.Get(); }
    bool GetIsPlaying() const { return playing_; }
    float _lastFrameTime = 0, _currentTime = 0, _progressTime = 0;

    void Play();

    static void Reflect(engine::TypeBuilder<MakeAniUnscaleTime>& t);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnTick() override;

private:
    engine::Ref<engine::Animation> animation_;
    bool playing_ = false;
};

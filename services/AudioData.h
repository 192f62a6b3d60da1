#pragma once
// A clip and a volume set on a node's template; read by content, not by the audio manager.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AudioData : public engine::Component {
    SPROUT_OBJECT(AudioData, engine::Component)
public:
    engine::Ref<engine::AudioClip> Clip;
    int Volume = 50;

    static void Reflect(engine::TypeBuilder<AudioData>& t);
};

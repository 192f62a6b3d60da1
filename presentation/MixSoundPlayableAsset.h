#pragma once
// A timeline clip that plays a bundle sound through the mix-sound route when play enters it
// (nothing when `mute`). `loop`, `volume` and `LocalPath` are carried; playback does not use
// them. Pausing the clip and the end of the timeline do nothing.
#include <string>

#include "engine/core/Ref.h"
#include "engine/timeline/ClipAsset.h"

class MixSoundPlayableBehaviour : public engine::ClipRuntime {
public:
    engine::Ref<engine::Object> audioClip;
    bool mute = false;
    bool loop = false;
    float volume = 1;
    std::string PackName, FileName, LocalPath;

    void OnPlay(const engine::ClipContext& context) override;
};

class MixSoundPlayableAsset : public engine::ClipAsset {
    SPROUT_OBJECT(MixSoundPlayableAsset, engine::ClipAsset)
public:
    std::string PackName;
    std::string LocalPath;
    std::string FileName;
    engine::Ref<engine::Object> audioClip;  // authoring preview only
    bool mute = false;
    bool loop = false;
    float volume = 1;

    std::unique_ptr<engine::ClipRuntime> CreateRuntime(const engine::ClipContext& context) const override;
    static void Reflect(engine::TypeBuilder<MixSoundPlayableAsset>& t);
};

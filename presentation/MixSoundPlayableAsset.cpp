/*
 * Turns the settings of a timeline clip into one sound request. CreateRuntime copies them into a
 * new behaviour, and when play enters the clip, its OnPlay hands the pack and file names to
 * MixSoundRoute, which chooses who plays them.
 */
#include "presentation/MixSoundPlayableAsset.h"

#include "engine/reflect/TypeBuilder.h"
#include "presentation/MixSoundRoute.h"

void MixSoundPlayableBehaviour::OnPlay(const engine::ClipContext&) {
    if (mute) return;
    MixSoundRoute::Play(PackName, FileName);  // an empty pack still asks: the audio side decides
}

// The runtime owns copies, so it needs no pointer back to the asset, and later edits to the asset
// reach only runtimes created afterwards. A new field that playback needs must be copied here too.
std::unique_ptr<engine::ClipRuntime> MixSoundPlayableAsset::CreateRuntime(const engine::ClipContext&) const {
    auto b = std::make_unique<MixSoundPlayableBehaviour>();
    b->audioClip = audioClip;
    b->mute = mute;
    b->loop = loop;
    b->volume = volume;
    b->PackName = PackName;
    b->FileName = FileName;
    b->LocalPath = LocalPath;
    return b;
}

void MixSoundPlayableAsset::Reflect(engine::TypeBuilder<MixSoundPlayableAsset>& t) {
    t.Base<engine::ClipAsset>()
        .Field("PackName", &MixSoundPlayableAsset::PackName, "Sound pack (bundle) of the sound")
        .Field("LocalPath", &MixSoundPlayableAsset::LocalPath, "Carried; playback does not use it")
        .Field("FileName", &MixSoundPlayableAsset::FileName, "Sound name inside the pack")
        .Field("audioClip", &MixSoundPlayableAsset::audioClip, "Sound for authoring preview only")
        .Field("mute", &MixSoundPlayableAsset::mute, "Play nothing")
        .Field("loop", &MixSoundPlayableAsset::loop, "Carried; playback does not use it")
        .Field("volume", &MixSoundPlayableAsset::volume, "Carried; playback does not use it");
}

#pragma once
// The bridge between a story level's timeline player and its scripts. Its first eight
// operations are targets of timeline signals and broadcast messages on the typed Messenger:
// "StepStart", "StepFinish", "Pause", "Resume", "Interaction" (no argument), "PlaySound",
// "PlayLangSound", "CutScene" (a string). From its first run to its destruction it listens for
// "SetPlayableAsset" (an int: the index into `playableAssetList`, whose asset it plays) and
// "Play" (plays or resumes the player). The player is `timelinePlayer`, else the node's own.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/Delegate.h"
#include "engine/timeline/TimelineAsset.h"
#include "engine/timeline/TimelinePlayer.h"

class MessengerLevelController : public engine::Component {
    SPROUT_OBJECT(MessengerLevelController, engine::Component)
public:
    engine::Ref<engine::TimelinePlayer> timelinePlayer;
    std::vector<engine::Ref<engine::TimelineAsset>> playableAssetList;

    void StepStart();
    void StepFinish();
    void PlaySound(std::string name);
    void PlayLangSound(std::string name);
    void CutScene(std::string param);
    void NotifyPause();
    void NotifyResume();
    void NotifyInteraction();
    // An index outside the list is refused with an error line.
    void SetPlayableAsset(int i);
    void Play();

    engine::TimelinePlayer* Player() const;
    static void Reflect(engine::TypeBuilder<MessengerLevelController>& t);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    engine::Delegate<int> onSetAsset_;
    engine::Delegate<> onPlay_;
    bool listening_ = false;
};

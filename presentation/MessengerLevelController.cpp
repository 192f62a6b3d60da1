/*
 * Passes traffic both ways between a timeline player and the Messenger. Outward, small methods
 * meant for timeline signals turn each call into a broadcast of a fixed name. Inward, OnStart
 * subscribes two delegates that lead to SetPlayableAsset and Play, and OnDestroy takes them off
 * again. Both inward paths find their player through Player().
 */
#include "presentation/MessengerLevelController.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/reflect/TypeBuilder.h"
#include "services/Messenger.h"

// Looked up on each call, so a reference assigned late or one whose player has gone is handled;
// the result is null when the node has no player either, and callers must check it.
engine::TimelinePlayer* MessengerLevelController::Player() const {
    if (auto* p = timelinePlayer.Get()) return p;
    return GetNode() ? GetNode()->GetComponent<engine::TimelinePlayer>() : nullptr;
}

void MessengerLevelController::StepStart() {
    engine::Log::Info("step start");  // a debug line
    Messenger<>::Broadcast("StepStart");
}
void MessengerLevelController::StepFinish() { Messenger<>::Broadcast("StepFinish"); }
void MessengerLevelController::PlaySound(std::string name) { Messenger<std::string>::Broadcast("PlaySound", name); }
void MessengerLevelController::PlayLangSound(std::string name) {
    Messenger<std::string>::Broadcast("PlayLangSound", name);
}
void MessengerLevelController::CutScene(std::string param) { Messenger<std::string>::Broadcast("CutScene", param); }
void MessengerLevelController::NotifyPause() { Messenger<>::Broadcast("Pause"); }
void MessengerLevelController::NotifyResume() { Messenger<>::Broadcast("Resume"); }
void MessengerLevelController::NotifyInteraction() { Messenger<>::Broadcast("Interaction"); }

void MessengerLevelController::SetPlayableAsset(int i) {
    // Valid indices run from 0 to size - 1: with three timelines, 2 is accepted while 3 and -1 are
    // refused, and an empty list refuses every index.
    if (i < 0 || static_cast<size_t>(i) >= playableAssetList.size()) {
        engine::Log::Error("MessengerLevelController on '" + GetName() + "': SetPlayableAsset(" + std::to_string(i) +
                           "): the list has " + std::to_string(playableAssetList.size()) + " timelines");
        return;
    }
    engine::TimelinePlayer* p = Player();
    engine::TimelineAsset* asset = playableAssetList[static_cast<size_t>(i)].Get();
    // An empty list entry leaves the current timeline as it was, without an error line.
    if (!p || !asset) return;
    if (p->GetAsset() == asset) p->Stop();  // the same timeline starts over
    p->SetAsset(asset);
    p->Play();
}

void MessengerLevelController::Play() {
    if (engine::TimelinePlayer* p = Player()) p->Play();
}

void MessengerLevelController::OnStart() {
    // The delegates hold a Ref instead of a bare this, so a call that arrives after the component
    // is gone finds null and does nothing.
    engine::Ref<MessengerLevelController> self(this);
    // Kept in a member because OnDestroy must hand the same delegate to RemoveListener.
    onSetAsset_ = engine::Delegate<int>([self](int i) {
        if (auto* c = self.Get()) c->SetPlayableAsset(i);
    });
    onPlay_ = engine::Delegate<>([self] {
        if (auto* c = self.Get()) c->Play();
    });
    Messenger<int>::AddListener("SetPlayableAsset", onSetAsset_);
    Messenger<>::AddListener("Play", onPlay_);
    listening_ = true;
}

void MessengerLevelController::OnDestroy() {
    // A component destroyed before its first run has subscribed nothing; clearing the flag also
    // makes a second call do nothing.
    if (!listening_) return;
    listening_ = false;
    Messenger<int>::RemoveListener("SetPlayableAsset", onSetAsset_);
    Messenger<>::RemoveListener("Play", onPlay_);
}

void MessengerLevelController::Reflect(engine::TypeBuilder<MessengerLevelController>& t) {
    t.Base<engine::Component>()
        .Field("timelinePlayer", &MessengerLevelController::timelinePlayer, "The level's timeline player")
        .Field("playableAssetList", &MessengerLevelController::playableAssetList, "Timelines the level switches between")
        .Method("StepStart", &MessengerLevelController::StepStart)
        .Method("StepFinish", &MessengerLevelController::StepFinish)
        .Method("PlaySound", &MessengerLevelController::PlaySound)
        .Method("PlayLangSound", &MessengerLevelController::PlayLangSound)
        .Method("CutScene", &MessengerLevelController::CutScene)
        .Method("NotifyPause", &MessengerLevelController::NotifyPause)
        .Method("NotifyResume", &MessengerLevelController::NotifyResume)
        .Method("NotifyInteraction", &MessengerLevelController::NotifyInteraction)
        .Method("SetPlayableAsset", &MessengerLevelController::SetPlayableAsset)
        .Method("Play", &MessengerLevelController::Play);
}

#pragma once
// Answers string signals of the timeline tracks bound to its node: for a SignalEmitterWithString
// marker, every pair of `signalList` whose `signalAsset` is the marker's signal has its `events`
// called with the marker's `param`, all matching pairs in list order. Other markers are ignored.
//
// In a scene, `signalList` is a list of pairs:
//   [ { "signalAsset": "StepStart",
//       "events": [ { "target": { "node": "Level", "component": "MessengerLevelController" },
//                     "method": "StepStart" } ] } ]
// An event calls the named method of the target component with the string (or, when the
// method takes no argument, without it); a node target gets it as a named message.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/Delegate.h"
#include "engine/timeline/TimelineReceiver.h"

struct StringEventBinding {
    engine::Ref<engine::Object> target;
    std::string method;
    engine::Delegate<std::string> callback;  // set by code instead of target and method
};

struct SignalAssetEventPair {
    std::string signalAsset;
    std::vector<StringEventBinding> events;
};

class SignalReceiverWithString : public engine::Component, public engine::TimelineReceiver {
    SPROUT_OBJECT(SignalReceiverWithString, engine::Component)
public:
    std::vector<SignalAssetEventPair> signalList;

    void OnNotify(engine::TimelinePlayer& player, const engine::TimelineMarker& marker) override;
    // Appends a pair answering `signal` with `callback`.
    void AddReaction(const std::string& signal, engine::Delegate<std::string> callback);

    // The scene form above; error lines for entries that do not fit (they are skipped).
    void SetSignalList(const engine::Value& list);
    engine::Value GetSignalList() const;

    static void Reflect(engine::TypeBuilder<SignalReceiverWithString>& t);

private:
    void Invoke(const StringEventBinding& e, const std::string& param);
};

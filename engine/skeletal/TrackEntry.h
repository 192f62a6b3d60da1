#pragma once
// One animation played on one track of an animation state: its timing, its mix from the entry
// it replaced, and its notices. Entries live as long as the state plays or queues them; scripts
// hold them weakly (a finished entry reads as nil).
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/skeletal/SkelAnimation.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace engine::skeletal {

class TrackEntry : public Object {
    SPROUT_OBJECT(TrackEntry, Object)
public:
    using Notice = std::function<void(TrackEntry&)>;
    using EventNotice = std::function<void(TrackEntry&, const FiredEvent&)>;

    const SkelAnimation* GetAnimation() const { return animation; }
    int GetTrackIndex() const { return trackIndex; }
    // Animation time now: wrapped while looping, held at the end otherwise.
    float AnimationTime() const;
    // Completed cycles so far.
    int CompletedCycles() const { return completed; }
    float AnimationEnd() const { return animation ? animation->duration : 0.f; }

    const SkelAnimation* animation = nullptr;
    int trackIndex = 0;
    bool loop = false;
    float delay = 0;       // seconds before it starts (while current)
    float trackTime = 0;   // seconds played
    float timeScale = 1;
    float alpha = 1;
    float mixDuration = 0;
    float mixTime = 0;
    // A queued entry starts when the entry before it has played this long.
    float queueStart = 0;

    // Per-entry notices (the state's own listeners hear every entry too).
    Notice onStart, onInterrupt, onEnd, onComplete;
    EventNotice onEvent;

    static void Reflect(TypeBuilder<TrackEntry>& t);

private:
    friend class SkelState;
    std::shared_ptr<TrackEntry> mixingFrom;
    std::shared_ptr<TrackEntry> next;
    int completed = 0;
    float lastAnimTime = -1;
    int lastCycle = 0;
    bool ended = false;
};

}  // namespace engine::skeletal

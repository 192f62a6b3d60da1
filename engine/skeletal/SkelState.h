#pragma once
// Plays animations on tracks and poses a skeleton with them. Lower tracks are applied first;
// each track holds one current entry, the entry it is mixing from, and a queue.
//
// - SetAnimation replaces what a track plays (the queue is dropped); AddAnimation queues an
//   entry that starts `delay` seconds after the entry before it completes a cycle (on an empty
//   track it becomes current and waits `delay` first).
// - Empty animations pose nothing: setting one with a mix fades the track out.
// - A new entry cross-fades from the one it replaces over its mix duration (from the mix table,
//   else the default mix, 0).
// - Notices: start when an entry becomes current; interrupt when it is replaced; end when it is
//   no longer applied (at once, or when its mix-out finishes); complete once per finished cycle
//   (once for an entry that does not loop); events as their times pass. Notices are delivered
//   at the end of the next Update or Apply (so listeners set on a returned entry hear its
//   start), to the entry's own listeners and then the state's; listeners may set and queue
//   animations.
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/skeletal/SkeletonData.h"
#include "engine/skeletal/TrackEntry.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace engine::skeletal {

class Skeleton;

// What the runtime throws for a request it cannot serve (an unknown animation name, a track
// index out of range).
class SkelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SkelState : public Object {
    SPROUT_OBJECT(SkelState, Object)
public:
    static constexpr int kMaxTracks = 64;

    explicit SkelState(std::shared_ptr<const SkeletonData> data = nullptr);
    const SkeletonData* Data() const { return data_.get(); }

    void Update(float delta);
    void Apply(Skeleton& skeleton);

    // By name: throws SkelError when the skeleton has no such animation.
    TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
    TrackEntry* AddAnimation(int track, std::string_view name, bool loop, float delay);
    TrackEntry* SetAnimation(int track, const SkelAnimation* animation, bool loop);
    TrackEntry* AddAnimation(int track, const SkelAnimation* animation, bool loop, float delay);
    TrackEntry* SetEmptyAnimation(int track, float mixDuration);
    TrackEntry* AddEmptyAnimation(int track, float mixDuration, float delay);
    void ClearTrack(int track);
    void ClearTracks();
    TrackEntry* GetCurrent(int track) const;
    int TrackCount() const { return static_cast<int>(tracks_.size()); }

    void SetMix(std::string_view from, std::string_view to, float duration);
    float defaultMix = 0;
    float timeScale = 1;

    // Listeners for every entry's notices.
    TrackEntry::Notice onStart, onInterrupt, onEnd, onComplete;
    TrackEntry::EventNotice onEvent;

    static const SkelAnimation* EmptyAnimation();
    static void Reflect(TypeBuilder<SkelState>& t);

private:
    enum class NoticeKind { Start, Interrupt, End, Complete, Event };
    struct Pending {
        NoticeKind kind;
        std::shared_ptr<TrackEntry> entry;
        const FiredEvent* event;
    };
    std::shared_ptr<TrackEntry> NewEntry(int track, const SkelAnimation* animation, bool loop, const TrackEntry* last);
    void SetCurrent(int track, std::shared_ptr<TrackEntry> entry);
    void DropQueue(TrackEntry& entry);
    void CheckComplete(const std::shared_ptr<TrackEntry>& entry);
    void Queue(NoticeKind kind, const std::shared_ptr<TrackEntry>& entry, const FiredEvent* event = nullptr);
    void End(const std::shared_ptr<TrackEntry>& entry);
    void Drain();
    void CheckTrack(int track) const;
    const SkelAnimation* Find(std::string_view name) const;

    std::shared_ptr<const SkeletonData> data_;
    std::vector<std::shared_ptr<TrackEntry>> tracks_;
    std::map<std::pair<std::string, std::string>, float, std::less<>> mixes_;
    std::vector<Pending> pending_;
    bool draining_ = false;
};

}  // namespace engine::skeletal

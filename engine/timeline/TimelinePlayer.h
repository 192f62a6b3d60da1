#pragma once
// Plays a TimelineAsset on its node, on game time (or unscaled time) in the Animation phase of
// the frame, after tweens and clip animation.
//
// States: stopped (no graph), playing, paused (graph kept, time frozen). Play starts a stopped
// player from `initialTime` and continues a paused one; Pause freezes it; Resume continues a
// paused one; Stop ends every running clip, tears the graph down, puts the time back to
// `initialTime` and notifies the stop listeners, once per run (a second Stop of a stopped
// player notifies nobody). Reaching the end: `wrapMode` None stops (with the notification),
// Hold stays on the last frame while playing, Loop starts over.
//
// Tracks bind to nodes by their `binding`: "" is the player's node, else a path below the
// player's node, else a path from a root of the player's scene, else the first node of that
// name in the scene; SetBinding overrides it per track name. Bindings are resolved when the
// graph is built. Swapping the asset while a graph runs ends the old graph's clips without a
// stop notification and, when the player was playing, starts the new asset from `initialTime`.
//
// Callbacks (clips, receivers, stop listeners) may stop, swap, pause or destroy the player.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/Delegate.h"
#include "engine/timeline/TimelineAsset.h"

namespace engine {

class TimelineGraph;
template <class T>
class TypeBuilder;

enum class TimelineWrap { None = 0, Hold = 1, Loop = 2 };
enum class TimelinePlayState { Paused = 0, Playing = 1 };

class TimelinePlayer : public Component {
    SPROUT_OBJECT(TimelinePlayer, Component)
public:
    TimelinePlayer();
    ~TimelinePlayer() override;

    // Scene fields.
    bool playOnAwake = false;
    TimelineWrap wrapMode = TimelineWrap::None;
    double initialTime = 0;
    bool useUnscaledTime = false;

    TimelineAsset* GetAsset() const { return asset_.Get(); }
    void SetAsset(TimelineAsset* asset);
    // Keeps an asset made by code alive while it is the player's asset.
    void SetAssetOwned(std::shared_ptr<TimelineAsset> asset);

    void Play();
    void Pause();
    void Resume();
    void Stop();
    TimelinePlayState GetState() const { return playing_ ? TimelinePlayState::Playing : TimelinePlayState::Paused; }
    bool IsPlaying() const { return playing_; }
    // Not playing (paused or stopped).
    bool IsPaused() const { return !playing_; }
    bool HasGraph() const { return graph_ != nullptr; }

    double GetTime() const { return time_; }
    // Jumps to `t` (clamped to 0..duration); markers between are not reported. A running
    // graph shows the new time at the next evaluation.
    void SetTime(double t);
    double GetDuration() const;
    // Playback rate, >= 0 (a negative or non-finite rate is refused with an error line).
    float GetSpeed() const { return speed_; }
    void SetSpeed(float speed);

    // Overrides the node of the track named `trackName` (nullptr removes the override).
    void SetBinding(const std::string& trackName, Node* node);
    // The node the track is (or would be) bound to.
    Node* ResolveBinding(const TimelineTrack& track) const;
    // Resolves a node reference of a clip ("" = nullptr) as bindings are resolved.
    Node* ResolveReference(std::string_view path) const;

    using StopListener = Delegate<TimelinePlayer*>;
    // Returns an id for RemoveStoppedListener.
    int AddStoppedListener(StopListener listener);
    void RemoveStoppedListener(int id);
    size_t StoppedListenerCount() const { return stopListeners_.size(); }

    // One step of play: the timeline system calls it with the frame's delta.
    void Advance(double dt);

    static void Reflect(TypeBuilder<TimelinePlayer>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class TimelineGraph;
    void BuildGraph();
    // Ends the graph's clips and tears it down; false when there was none.
    bool EndGraph();
    void NotifyStopped();
    void SetAssetRef(TimelineAsset* asset, std::shared_ptr<TimelineAsset> owned);

    Ref<TimelineAsset> asset_;
    std::shared_ptr<TimelineAsset> ownedAsset_;
    std::unique_ptr<TimelineGraph> graph_;
    std::vector<std::unique_ptr<TimelineGraph>> retired_;  // torn down during a callback
    std::vector<std::pair<std::string, Ref<Node>>> bindings_;
    std::vector<std::pair<int, StopListener>> stopListeners_;
    int nextListenerId_ = 1;
    double time_ = 0;
    float speed_ = 1;
    bool playing_ = false;
    bool firstStep_ = false;  // the next step shows the start time instead of advancing
    bool jumped_ = false;     // SetTime: the next step reports no markers
    int evaluating_ = 0;
    unsigned generation_ = 0;  // bumps whenever the graph is replaced or torn down
};

}  // namespace engine

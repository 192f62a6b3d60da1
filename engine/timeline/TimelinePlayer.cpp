/*
 * Plays a timeline on a node: keeps the clock, the track bindings and the stop listeners, and owns
 * the running TimelineGraph. Play builds the graph, Advance moves the time and evaluates it by
 * wrap mode, and Stop tears it down and notifies the listeners. Callbacks inside these calls may
 * stop, swap or destroy the player. To notice this, the code uses a self reference, a generation
 * raised whenever a graph is built or ended, and a depth counter that decides when an ended graph
 * may be freed.
 */
#include "engine/timeline/TimelinePlayer.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/timeline/TimelineGraph.h"
#include "engine/timeline/TimelineSystem.h"

namespace engine {
namespace {
// Times this close to the end count as the end: 1.9999995 of 2 seconds does.
constexpr double kPlayerEpsilon = 1e-6;

// For "UI/Panel/Title" each root named "UI" is asked for "Panel/Title" until one has it. A path
// without a slash matches a root first and then any descendant; a path with one is not searched
// for deeper down.
Node* PlayerFindInScene(const Node* from, std::string_view path) {
    Scene* scene = from->GetScene();
    if (!scene) return nullptr;
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (auto& root : scene->Roots()) {
        if (root->GetName() != first) continue;
        if (slash == std::string_view::npos) return root.get();
        if (Node* n = root->Find(path.substr(slash + 1))) return n;
    }
    if (slash != std::string_view::npos) return nullptr;
    for (auto& root : scene->Roots())
        if (Node* n = root->FindInDescendants(path)) return n;
    return nullptr;
}
}  // namespace

TimelinePlayer::TimelinePlayer() = default;

TimelinePlayer::~TimelinePlayer() { TimelineSystem::Get().Remove(this); }

// A player that has already started is only registered again, so enabling it a second time does
// not restart the timeline.
void TimelinePlayer::OnEnable() {
    TimelineSystem::Get().Add(this);
    if (playOnAwake && !graph_ && !playing_ && !HasStarted()) Play();
}

// Graph, time and playing flag stay, so a player enabled again continues where it was.
void TimelinePlayer::OnDisable() { TimelineSystem::Get().Remove(this); }

void TimelinePlayer::OnDestroy() {
    TimelineSystem::Get().Remove(this);
    playing_ = false;
    if (graph_) {
        // Raised before Teardown, as in EndGraph, so this graph no longer counts as the current
        // one while its callbacks run.
        ++generation_;
        auto g = std::move(graph_);
        g->Teardown();  // no stop notification: the player is going away
    }
    stopListeners_.clear();
}

void TimelinePlayer::SetAsset(TimelineAsset* asset) { SetAssetRef(asset, nullptr); }

void TimelinePlayer::SetAssetOwned(std::shared_ptr<TimelineAsset> asset) {
    // Read before the move, which leaves `asset` empty.
    TimelineAsset* raw = asset.get();
    SetAssetRef(raw, std::move(asset));
}

// Swaps the timeline and plays the new one if the old one was playing. Stop listeners are not
// told, because this goes through EndGraph and not Stop. Setting the same asset again at most
// takes over ownership and leaves play undisturbed.
void TimelinePlayer::SetAssetRef(TimelineAsset* asset, std::shared_ptr<TimelineAsset> owned) {
    if (asset_.Get() == asset) {
        if (owned) ownedAsset_ = std::move(owned);
        return;
    }
    const bool wasPlaying = playing_;
    std::shared_ptr<TimelineAsset> keepOld = std::move(ownedAsset_);  // alive until the old graph is down
    EndGraph();
    asset_ = Ref<TimelineAsset>(asset);
    ownedAsset_ = std::move(owned);
    time_ = initialTime;
    playing_ = false;
    if (wasPlaying && asset) Play();
}

// Continues a paused graph at its current time, or builds a new one from initialTime. Nothing is
// shown yet: the next Advance does the first evaluation.
void TimelinePlayer::Play() {
    if (playing_) return;
    if (!graph_) {
        if (!asset_) {
            Log::Warning("TimelinePlayer on '" + GetName() + "': no timeline asset to play");
            return;
        }
        // An initialTime of 5 on a 3 second timeline starts at 3.
        time_ = std::clamp(initialTime, 0.0, GetDuration());
        BuildGraph();
        // An OnGraphStart callback may have stopped the player again.
        if (!graph_) return;
        firstStep_ = true;
    }
    playing_ = true;
}

void TimelinePlayer::BuildGraph() {
    ++generation_;
    graph_ = std::make_unique<TimelineGraph>(*this, *asset_.Get());
    Ref<TimelinePlayer> self(this);
    const unsigned gen = generation_;
    TimelineGraph* g = graph_.get();
    // While the counter is up, a Stop from inside OnGraphStart moves the graph to `retired_`
    // instead of freeing it under the running Start.
    ++evaluating_;
    bool ok = g->Start();
    --evaluating_;
    if (!self) return;
    // With another generation, `graph_` is already empty or holds a newer graph, which must not be
    // dropped here.
    if (!ok && generation_ == gen) graph_.reset();
    if (evaluating_ == 0) retired_.clear();
}

// Keeps the graph and the time, so Resume or Play goes on from here.
void TimelinePlayer::Pause() { playing_ = false; }

// Unlike Play, never builds a graph: after Stop this does nothing.
void TimelinePlayer::Resume() {
    if (graph_) playing_ = true;
}

// Returns whether there was a graph to end. The generation is raised and `graph_` emptied before
// Teardown, so loops still running on the old graph see it is over, and its callbacks find the
// player without a graph.
bool TimelinePlayer::EndGraph() {
    if (!graph_) return false;
    ++generation_;
    std::unique_ptr<TimelineGraph> g = std::move(graph_);
    Ref<TimelinePlayer> self(this);
    ++evaluating_;
    g->Teardown();
    --evaluating_;
    if (!self) return true;
    // A graph torn down inside one of its own callbacks is freed once that call returned.
    if (evaluating_ > 0) retired_.push_back(std::move(g));
    return true;
}

// Listeners hear of it only when a graph was running or paused; a second Stop just resets the
// time.
void TimelinePlayer::Stop() {
    playing_ = false;
    Ref<TimelinePlayer> self(this);
    const bool had = EndGraph();
    if (!self) return;
    time_ = initialTime;
    firstStep_ = false;
    if (had) NotifyStopped();
}

void TimelinePlayer::NotifyStopped() {
    Ref<TimelinePlayer> self(this);
    // Listeners added or removed by a listener take effect from the next stop.
    auto listeners = stopListeners_;
    for (auto& entry : listeners) {
        if (!self) return;
        const int id = entry.first;
        const StopListener& fn = entry.second;
        // The loop runs over a copy, so the live list is asked by id whether an earlier listener
        // has removed this one.
        if (std::none_of(stopListeners_.begin(), stopListeners_.end(), [&](const auto& p) { return p.first == id; }))
            continue;
        try {
            fn(this);
        } catch (const std::exception& e) {
            Log::Error("TimelinePlayer on '" + GetName() + "': a stop listener failed: " + e.what());
        }
    }
}

// Only notes the jump. The next Advance while playing shows the new time without adding its own
// step and without reporting the markers jumped over.
void TimelinePlayer::SetTime(double t) {
    // NaN has to be refused here, since clamp would let it through into the clock.
    if (!std::isfinite(t)) {
        Log::Error("TimelinePlayer on '" + GetName() + "': SetTime needs a finite number of seconds");
        return;
    }
    time_ = std::clamp(t, 0.0, GetDuration());
    jumped_ = true;
}

double TimelinePlayer::GetDuration() const {
    const TimelineAsset* a = asset_.Get();
    return a ? a->GetDuration() : 0;
}

// Zero is allowed and holds the time still. Negative values are refused because Advance and the
// marker window only run forward; the old speed then stays.
void TimelinePlayer::SetSpeed(float speed) {
    if (!std::isfinite(speed) || speed < 0) {
        Log::Error("TimelinePlayer on '" + GetName() + "': speed must be a number >= 0");
        return;
    }
    speed_ = speed;
}

// Overrides the binding by track name; a null node removes the override. A graph already built
// keeps the nodes it resolved.
void TimelinePlayer::SetBinding(const std::string& trackName, Node* node) {
    auto it = std::find_if(bindings_.begin(), bindings_.end(), [&](const auto& p) { return p.first == trackName; });
    if (!node) {
        if (it != bindings_.end()) bindings_.erase(it);
        return;
    }
    if (it != bindings_.end()) it->second = Ref<Node>(node);
    else bindings_.emplace_back(trackName, Ref<Node>(node));
}

// An override wins even when its node is gone, giving null with no fallback. A track without a
// binding path uses the player's own node.
Node* TimelinePlayer::ResolveBinding(const TimelineTrack& track) const {
    for (auto& [name, node] : bindings_)
        if (name == track.name) return node.Get();
    if (track.binding.empty()) return GetNode();
    return ResolveReference(track.binding);
}

// Looks below the player's own node first, then through the scene's roots.
Node* TimelinePlayer::ResolveReference(std::string_view path) const {
    Node* own = GetNode();
    if (path.empty() || !own) return nullptr;
    if (Node* n = own->Find(path)) return n;
    return PlayerFindInScene(own, path);
}

// Returns the id for RemoveStoppedListener, or 0 when the function is empty and nothing was added.
int TimelinePlayer::AddStoppedListener(StopListener listener) {
    if (!listener) return 0;
    int id = nextListenerId_++;
    stopListeners_.emplace_back(id, std::move(listener));
    return id;
}

void TimelinePlayer::RemoveStoppedListener(int id) {
    std::erase_if(stopListeners_, [&](const auto& p) { return p.first == id; });
}

void TimelinePlayer::Advance(double dt) {
    if (!playing_ || !graph_) return;
    Ref<TimelinePlayer> self(this);
    if (!graph_->Asset()) {
        Log::Warning("TimelinePlayer on '" + GetName() + "': its timeline asset went away; stopping");
        Stop();
        return;
    }
    const unsigned gen = generation_;
    const double duration = GetDuration();
    TimelineGraph* g = graph_.get();
    // True once the graph this step began with is no longer current. `self` comes first because
    // the other two tests read members.
    auto done = [&] { return !self || generation_ != gen || !graph_; };
    ++evaluating_;
    // The first step and a jump show the current time itself and leave `dt` unused, so the
    // starting frame is not skipped. Only a first step reports markers.
    if (firstStep_ || jumped_) {
        const bool first = firstStep_;
        firstStep_ = jumped_ = false;
        const bool atEnd = time_ >= duration - kPlayerEpsilon;
        g->Evaluate(time_, time_, atEnd && wrapMode == TimelineWrap::Hold, first, first);
    } else {
        const double from = time_;
        double to = from + dt * speed_;
        // The second condition is a player already holding its last frame: the time stays at the
        // duration, and with no progress nothing is evaluated again.
        if (to < duration - kPlayerEpsilon || (wrapMode == TimelineWrap::Hold && from >= duration - kPlayerEpsilon)) {
            time_ = std::min(to, duration);
            if (time_ > from || wrapMode != TimelineWrap::Hold) g->Evaluate(from, time_, time_ >= duration, true, false);
        } else if (wrapMode == TimelineWrap::Loop && duration > kPlayerEpsilon) {
            time_ = duration;
            // Finishes the lap with atEnd false, so clips reaching the end get their OnPause and
            // can start afresh in the next lap.
            bool ok = g->Evaluate(from, duration, false, true, false);
            if (ok && !done()) {
                // With duration 2, from 1.9 and a step of 0.3, the new lap begins at 0.2. A step
                // of several laps keeps only the remainder.
                time_ = std::fmod(to - duration, duration);
                g->Evaluate(-1, time_, false, true, false);  // from before 0: markers at 0 report again
            }
        } else {
            time_ = duration;
            bool ok = g->Evaluate(from, duration, true, true, false);
            // Lowered before Stop, so that EndGraph can free the graph at once when no outer call
            // is using it.
            --evaluating_;
            if (ok && !done() && wrapMode == TimelineWrap::None) Stop();
            if (self && evaluating_ == 0) retired_.clear();
            return;
        }
    }
    --evaluating_;
    // Ended graphs are freed only here at depth zero, when no call into them is left on the stack.
    if (self && evaluating_ == 0) retired_.clear();
}

void TimelinePlayer::Reflect(TypeBuilder<TimelinePlayer>& t) {
    t.Base<Component>()
        .Property("asset", &TimelinePlayer::GetAsset, &TimelinePlayer::SetAsset, true)
        .Field("playOnAwake", &TimelinePlayer::playOnAwake, "Play when the node first becomes active")
        .Field("wrapMode", &TimelinePlayer::wrapMode, "At the end: 0 stop, 1 hold the last frame, 2 loop")
        .Field("initialTime", &TimelinePlayer::initialTime, "Where play starts, in seconds")
        .Field("useUnscaledTime", &TimelinePlayer::useUnscaledTime, "Advance on real time instead of game time")
        .Property("speed", &TimelinePlayer::GetSpeed, &TimelinePlayer::SetSpeed, true)
        .Property("time", &TimelinePlayer::GetTime, &TimelinePlayer::SetTime)
        .Property("duration", &TimelinePlayer::GetDuration)
        .Property("state", [](TimelinePlayer* p) { return static_cast<int>(p->GetState()); })
        .Method("Play", &TimelinePlayer::Play)
        .Method("Pause", &TimelinePlayer::Pause)
        .Method("Resume", &TimelinePlayer::Resume)
        .Method("Stop", &TimelinePlayer::Stop)
        .Method("IsPlaying", &TimelinePlayer::IsPlaying)
        .Method("IsPaused", &TimelinePlayer::IsPaused)
        .Method("SetBinding", &TimelinePlayer::SetBinding);
}

}  // namespace engine

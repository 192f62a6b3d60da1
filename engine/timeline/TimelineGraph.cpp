/*
 * Runs a timeline on one player: makes the clip runtimes, drives them through each step and
 * reports the markers that were passed. Start comes before the first Evaluate, and Teardown comes
 * last. A step evaluates the unmuted tracks, then collects their due markers and hands them to
 * receivers in time order. Clip and receiver callbacks may stop, swap or destroy the player, so
 * the loops test Alive after them and a false result unwinds to the caller.
 */
#include "engine/timeline/TimelineGraph.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/timeline/AnimationClipAsset.h"
#include "engine/timeline/TimelineAsset.h"
#include "engine/timeline/TimelinePlayer.h"
#include "engine/timeline/TimelineReceiver.h"

namespace engine {
namespace {
constexpr double kGraphEpsilon = 1e-6;  // frame steps add up with rounding
}

// Takes the player's current generation, so the player has to raise its number before constructing
// the graph. Bindings are resolved here once; a binding changed later counts from the next build.
TimelineGraph::TimelineGraph(TimelinePlayer& player, TimelineAsset& asset)
    : player_(player), self_(&player), asset_(&asset), generation_(player.generation_) {
    tracks_.resize(asset.Tracks().size());
    for (size_t i = 0; i < tracks_.size(); ++i) {
        TrackState& ts = tracks_[i];
        // Points into the asset's track vector: adding or removing tracks while the graph exists
        // would leave this pointer dangling.
        ts.track = &asset.Tracks()[i];
        ts.binding = Ref<Node>(player.ResolveBinding(*ts.track));
        ts.clips.resize(ts.track->clips.size());
        ts.fired.assign(ts.track->markers.size(), 0);
        if (Node* n = ts.binding.Get()) ts.wasActive = n->GetActiveSelf();
    }
}

ClipContext TimelineGraph::Context(TrackState& ts, size_t clip) {
    ClipContext c;
    c.player = &player_;
    c.binding = ts.binding.Get();
    c.track = ts.track;
    c.clip = &ts.track->clips[clip];
    return c;
}

// `self_` has to be tested first, because `player_` is a plain reference that must not be read
// once the player is gone. A differing generation means this graph was ended or replaced.
bool TimelineGraph::Alive() const { return self_ && player_.generation_ == generation_ && asset_; }

// Two passes: the first makes the runtimes and lets the mixers record rest poses, the second calls
// OnGraphStart. A callback that moves a node therefore cannot change the recorded pose. Muted
// tracks are started too.
bool TimelineGraph::Start() {
    for (auto& ts : tracks_) {
        std::vector<AnimationClip*> animClips;
        for (size_t i = 0; i < ts.clips.size(); ++i) {
            const TimelineClip& clip = ts.track->clips[i];
            if (!clip.asset) continue;
            ts.clips[i].runtime = clip.asset->CreateRuntime(Context(ts, i));
            if (ts.track->kind == TrackKind::Animation)
                if (auto* a = dynamic_cast<AnimationClipRuntime*>(ts.clips[i].runtime.get())) animClips.push_back(a->Clip());
        }
        if (ts.track->kind == TrackKind::Animation) ts.mixer.Start(ts.binding.Get(), animClips);
    }
    for (auto& ts : tracks_)
        for (size_t i = 0; i < ts.clips.size(); ++i)
            if (ClipRuntime* r = ts.clips[i].runtime.get()) {
                r->OnGraphStart(Context(ts, i));
                if (!Alive()) return false;
            }
    return true;
}

// Brings one track to time `to`. False means a callback ended this graph, and the caller must
// return without touching the tracks again.
bool TimelineGraph::EvaluateTrack(TrackState& ts, double from, double to, bool atEnd) {
    const auto& clips = ts.track->clips;
    if (ts.track->kind == TrackKind::Activation) {
        Node* n = ts.binding.Get();
        if (!n) return true;
        bool active = std::any_of(clips.begin(), clips.end(), [&](const TimelineClip& c) { return c.Contains(to, atEnd); });
        // Set only on a change, so activation side effects happen at clip edges and not on each
        // step.
        if (n->GetActiveSelf() != active) {
            n->SetActive(active);
            if (!Alive()) return false;
        }
        return true;
    }
    // The buffer is shared by the tracks, so inputs of the previous one must be dropped first.
    inputs_.clear();
    for (size_t i = 0; i < clips.size(); ++i) {
        const TimelineClip& clip = clips[i];
        ClipState& cs = ts.clips[i];
        ClipRuntime* r = cs.runtime.get();
        if (!r) continue;
        const bool inside = clip.Contains(to, atEnd);
        // A clip that lay wholly inside one step still starts and ends.
        const bool skipped = !inside && !cs.active && clip.start > from && clip.End() <= to;
        // A step from 1.0 to 1.5 over a clip at [1.1, 1.3) gets OnPlay here and OnPause in the
        // branch below, with no Process between.
        if ((inside || skipped) && !cs.active) {
            cs.active = true;
            r->OnPlay(Context(ts, i));
            if (!Alive()) return false;
        }
        if (inside) {
            // With start 2, clipIn 0.5 and timeScale 2, timeline time 3 gives local time 0.5 + 1 *
            // 2 = 2.5.
            const double local = clip.LocalTime(std::min(to, clip.End()));
            const float w = clip.WeightAt(to);
            if (ts.track->kind == TrackKind::Animation) {
                // Animation clips are only gathered here; the mixer needs them together to blend
                // by weight, so it is applied once after the loop.
                if (auto* a = dynamic_cast<AnimationClipRuntime*>(r)) inputs_.push_back({a, local, w});
            } else {
                r->Process(Context(ts, i), local, w);
                if (!Alive()) return false;
            }
        } else if (cs.active) {
            cs.active = false;
            r->OnPause(Context(ts, i), ClipPauseReason::End);
            if (!Alive()) return false;
        }
    }
    if (ts.track->kind == TrackKind::Animation) ts.mixer.Apply(ts.binding.Get(), inputs_);
    return true;
}

bool TimelineGraph::Evaluate(double from, double to, bool atEnd, bool reportMarkers, bool firstStep) {
    for (auto& ts : tracks_) {
        if (ts.track->muted) continue;
        if (!EvaluateTrack(ts, from, to, atEnd)) return false;
    }
    if (!reportMarkers) return true;
    return Report(from, to, firstStep);
}

// Collects due markers before notifying anyone, so that markers of different tracks go out in time
// order.
bool TimelineGraph::Report(double from, double to, bool firstStep) {
    pending_.clear();
    for (size_t t = 0; t < tracks_.size(); ++t) {
        const TrackState& ts = tracks_[t];
        if (ts.track->muted) continue;
        const auto& markers = ts.track->markers;
        for (size_t m = 0; m < markers.size(); ++m) {
            const TimelineMarker& mk = *markers[m];
            // On a first step at time 2, a marker at 2 is due, and one at 1 only if retroactive.
            // Later steps shift both ends of (from, to] by the epsilon: after a step to 1.0, a
            // marker at 1.0000005 has been reported and the next step leaves it out.
            bool due = firstStep ? (mk.time <= to + kGraphEpsilon && (mk.retroactive || mk.time >= to - kGraphEpsilon))
                                 : (mk.time > from + kGraphEpsilon && mk.time <= to + kGraphEpsilon);
            if (due && mk.emitOnce && ts.fired[m]) due = false;
            if (due) pending_.push_back({mk.time, t, m});
        }
    }
    // The stable sort keeps markers with equal times in track order, then in their order on the
    // track.
    std::stable_sort(pending_.begin(), pending_.end(), [](const Pending& a, const Pending& b) { return a.time < b.time; });
    for (const Pending& p : pending_) {
        TrackState& ts = tracks_[p.track];
        // Marked before the binding is looked at, so an emitOnce marker on a track without a node
        // is used up as well.
        ts.fired[p.marker] = 1;
        Node* n = ts.binding.Get();
        if (!n) continue;
        std::shared_ptr<TimelineMarker> marker = ts.track->markers[p.marker];  // outlives a swap
        // Receivers are copied as references first, since OnNotify may add or remove components;
        // one destroyed meanwhile is skipped.
        receivers_.clear();
        for (auto& c : n->Components())
            if (dynamic_cast<TimelineReceiver*>(c.get())) receivers_.emplace_back(c.get());
        for (size_t i = 0; i < receivers_.size(); ++i) {
            Component* c = receivers_[i].Get();
            if (!c) continue;
            try {
                dynamic_cast<TimelineReceiver*>(c)->OnNotify(player_, *marker);
            } catch (const std::exception& e) {
                Log::Error(std::string("timeline: a receiver of '") + n->GetName() + "' failed: " + e.what());
            }
            if (!Alive()) return false;
        }
    }
    return true;
}

// Tests only `self_` and not Alive: the player has already raised its generation by now, so Alive
// would be false from the start. The playing clips of all tracks are paused before the first
// OnGraphStop.
void TimelineGraph::Teardown() {
    if (!asset_) return;  // its tracks are gone with it
    for (auto& ts : tracks_) {
        for (size_t i = 0; i < ts.clips.size(); ++i) {
            ClipState& cs = ts.clips[i];
            if (!cs.runtime) continue;
            if (cs.active) {
                cs.active = false;
                cs.runtime->OnPause(Context(ts, i), ClipPauseReason::GraphStopped);
                if (!self_) return;
            }
        }
    }
    for (auto& ts : tracks_) {
        for (size_t i = 0; i < ts.clips.size(); ++i)
            if (ClipRuntime* r = ts.clips[i].runtime.get()) {
                r->OnGraphStop(Context(ts, i));
                if (!self_) return;
            }
        if (ts.track->kind != TrackKind::Activation) continue;
        Node* n = ts.binding.Get();
        if (!n) continue;
        switch (ts.track->postPlayback) {
            case ActivationPostPlayback::Revert: n->SetActive(ts.wasActive); break;
            case ActivationPostPlayback::Active: n->SetActive(true); break;
            case ActivationPostPlayback::Inactive: n->SetActive(false); break;
            case ActivationPostPlayback::LeaveAsIs: break;
        }
        if (!self_) return;
    }
}

}  // namespace engine

/*
 * Keeps up to kMaxTracks tracks of entries, moves them through time and writes the blended result
 * into a skeleton's bones. Update advances clocks, ends finished mixes and hands tracks over to
 * queued entries; Apply then poses the bones and collects the events passed since the last Apply.
 * SetCurrent is where an entry takes over a track, whether set directly or reached through the
 * queue. Changes along the way only add notices to pending_, which Drain delivers once Update or
 * Apply has finished with the tracks, so listeners may change tracks freely.
 */
#include "engine/skeletal/SkelState.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/TypeRegistry.h"
#include "engine/skeletal/Skeleton.h"

namespace engine::skeletal {
namespace {
// Slack in seconds for float rounding, so that a clock a hair short of a cycle's end or a queued
// start counts as having reached it.
constexpr float kSkelStateEps = 1e-5f;
}

SkelState::SkelState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) { pending_.reserve(16); }

// One instance is built on first use and never freed, since entries hold it by raw pointer.
const SkelAnimation* SkelState::EmptyAnimation() {
    static const SkelAnimation* empty = [] {
        auto* a = new SkelAnimation();
        a->name = "<empty>";
        a->Finish();
        return a;
    }();
    return empty;
}

void SkelState::CheckTrack(int track) const {
    if (track < 0 || track >= kMaxTracks)
        throw SkelError("track " + std::to_string(track) + " is out of range (0 to " + std::to_string(kMaxTracks - 1) + ")");
}

// A state without skeleton data ends in the same error as an unknown name.
const SkelAnimation* SkelState::Find(std::string_view name) const {
    const SkelAnimation* a = data_ ? data_->FindAnimation(name) : nullptr;
    if (!a) throw SkelError("Animation not found: " + std::string(name));
    return a;
}

// Unlike the calls that set animations, this answers an out-of-range track with nullptr instead of
// throwing.
TrackEntry* SkelState::GetCurrent(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
    return tracks_[static_cast<size_t>(track)].get();
}

// The pair is directional: a mix from A to B says nothing about B to A. Negative and NaN durations
// are stored as 0, and a stored 0 still overrides defaultMix.
void SkelState::SetMix(std::string_view from, std::string_view to, float duration) {
    mixes_[{std::string(from), std::string(to)}] = duration > 0 ? duration : 0;
}

// The mix duration is looked up here, from the entry this one will follow, and copied into the new
// entry. Later changes to the table or to defaultMix leave existing entries alone.
std::shared_ptr<TrackEntry> SkelState::NewEntry(int track, const SkelAnimation* animation, bool loop,
                                                const TrackEntry* last) {
    auto e = std::make_shared<TrackEntry>();
    e->animation = animation;
    e->trackIndex = track;
    e->loop = loop;
    e->mixDuration = defaultMix;
    if (last && last->animation) {
        auto it = mixes_.find(std::pair<std::string, std::string>(last->animation->name, animation->name));
        if (it != mixes_.end()) e->mixDuration = it->second;
    }
    return e;
}

void SkelState::Queue(NoticeKind kind, const std::shared_ptr<TrackEntry>& entry, const FiredEvent* event) {
    pending_.push_back({kind, entry, event});
}

// The ended flag limits each entry to one end notice, whichever path gets here first.
void SkelState::End(const std::shared_ptr<TrackEntry>& entry) {
    if (!entry || entry->ended) return;
    entry->ended = true;
    Queue(NoticeKind::End, entry);
}

void SkelState::DropQueue(TrackEntry& entry) {
    // Entries that never started are dropped without notices.
    entry.next.reset();
}

// Makes the entry current and queues the notices in a fixed order: interrupt for the old entry,
// end for whatever it was still fading from, end for the old entry itself if there is no mix, then
// start for the new one.
void SkelState::SetCurrent(int track, std::shared_ptr<TrackEntry> entry) {
    if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(static_cast<size_t>(track) + 1);
    std::shared_ptr<TrackEntry> old = std::move(tracks_[static_cast<size_t>(track)]);
    tracks_[static_cast<size_t>(track)] = entry;
    if (old) {
        Queue(NoticeKind::Interrupt, old);
        // Only one outgoing entry is kept per track. Cutting the older fade here stops mixingFrom
        // from growing into a chain, which Update and Apply would not follow.
        if (old->mixingFrom) {
            End(old->mixingFrom);
            old->mixingFrom.reset();
        }
        if (entry->mixDuration > 0) {
            // The old entry stays alive and applied through mixingFrom; Update sends its end
            // notice when the mix runs out.
            entry->mixingFrom = old;
            entry->mixTime = 0;
        } else {
            End(old);
        }
    }
    Queue(NoticeKind::Start, entry);
}

TrackEntry* SkelState::SetAnimation(int track, std::string_view name, bool loop) {
    CheckTrack(track);
    return SetAnimation(track, Find(name), loop);
}

TrackEntry* SkelState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
    CheckTrack(track);
    return AddAnimation(track, Find(name), loop, delay);
}

TrackEntry* SkelState::SetAnimation(int track, const SkelAnimation* animation, bool loop) {
    CheckTrack(track);
    if (!animation) throw SkelError("no animation given");
    TrackEntry* cur = GetCurrent(track);
    if (cur) DropQueue(*cur);
    // The entry is created before SetCurrent runs, because the mix lookup needs the animation that
    // is still playing. The track owns the result, so the returned raw pointer must not be kept
    // beyond the entry's end.
    auto e = NewEntry(track, animation, loop, cur);
    TrackEntry* raw = e.get();
    SetCurrent(track, std::move(e));
    return raw;
}

TrackEntry* SkelState::AddAnimation(int track, const SkelAnimation* animation, bool loop, float delay) {
    CheckTrack(track);
    if (!animation) throw SkelError("no animation given");
    if (!std::isfinite(delay) || delay < 0) delay = 0;
    TrackEntry* last = GetCurrent(track);
    while (last && last->next) last = last->next.get();
    auto e = NewEntry(track, animation, loop, last);
    TrackEntry* raw = e.get();
    // With nothing to wait for, the entry becomes current at once and its start notice is queued
    // now. Update counts the delay down, and Apply skips the entry until it has run out.
    if (!last) {
        e->delay = delay;
        SetCurrent(track, std::move(e));
        return raw;
    }
    float d = last->AnimationEnd();
    float start = d;
    // A looping entry is left at the end of its running cycle: with a length of 2 and a track time
    // of 3, ceil(1.5) is 2, so the start is 4. At exactly 4 the slack pushes the result to the
    // following cycle end, 6.
    if (last->loop && d > 0) start = d * std::max(1.f, std::ceil((last->trackTime + kSkelStateEps) / d));
    // An entry that has stopped at its end may be long past it. With a length of 2, a track time
    // of 5 and a delay of 1, the new entry starts at 6, not at 3.
    if (last == GetCurrent(track)) start = std::max(start, last->trackTime);
    // queueStart is measured on the preceding entry's trackTime, not on the new entry's own clock.
    e->queueStart = start + delay;
    last->next = std::move(e);
    return raw;
}

TrackEntry* SkelState::SetEmptyAnimation(int track, float mixDuration) {
    CheckTrack(track);
    TrackEntry* cur = GetCurrent(track);
    if (cur) DropQueue(*cur);
    auto e = NewEntry(track, EmptyAnimation(), false, nullptr);
    e->mixDuration = std::isfinite(mixDuration) && mixDuration > 0 ? mixDuration : 0;
    TrackEntry* raw = e.get();
    SetCurrent(track, std::move(e));
    return raw;
}

TrackEntry* SkelState::AddEmptyAnimation(int track, float mixDuration, float delay) {
    TrackEntry* e = AddAnimation(track, EmptyAnimation(), false, delay);
    // Setting the mix afterwards is early enough: SetCurrent reads it only when replacing an
    // entry, and in that case this one is still waiting in the queue.
    e->mixDuration = std::isfinite(mixDuration) && mixDuration > 0 ? mixDuration : 0;
    return e;
}

// Clearing sends end notices but no interrupt, and they wait for the next delivery. The track's
// slot stays, so TrackCount does not shrink.
void SkelState::ClearTrack(int track) {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return;
    std::shared_ptr<TrackEntry> cur = std::move(tracks_[static_cast<size_t>(track)]);
    if (!cur) return;
    DropQueue(*cur);
    if (cur->mixingFrom) End(cur->mixingFrom);
    cur->mixingFrom.reset();
    End(cur);
}

void SkelState::ClearTracks() {
    for (int i = 0; i < TrackCount(); ++i) ClearTrack(i);
}

// Compares the cycles finished by now with those already reported and queues one notice for each
// missing. A loop of length 1 at time 3.5 with one reported gets two more. Entries that do not
// loop, or have no length, stop at one.
void SkelState::CheckComplete(const std::shared_ptr<TrackEntry>& e) {
    float d = e->AnimationEnd();
    int cycles;
    if (d > 0) {
        cycles = static_cast<int>(std::floor((e->trackTime + kSkelStateEps) / d));
        if (!e->loop) cycles = std::min(cycles, 1);
    } else {
        cycles = 1;
    }
    while (e->completed < cycles) {
        ++e->completed;
        Queue(NoticeKind::Complete, e);
    }
}

void SkelState::Update(float delta) {
    if (!std::isfinite(delta) || delta < 0) delta = 0;
    delta *= timeScale;
    for (size_t i = 0; i < tracks_.size(); ++i) {
        std::shared_ptr<TrackEntry> e = tracks_[i];
        if (!e) continue;
        float d = delta * e->timeScale;
        if (e->delay > 0) {
            e->delay -= d;
            if (e->delay > 0) continue;
            // The part of the step beyond the delay is played: a delay of 0.2 and a step of 0.5
            // leave 0.3.
            d = -e->delay;
            e->delay = 0;
        }
        e->trackTime += d;
        if (auto& from = e->mixingFrom) {
            // The outgoing entry keeps moving at its own time scale, but gets no complete notices
            // and, in Apply, no events.
            from->trackTime += delta * from->timeScale;
            e->mixTime += d;
            if (e->mixTime >= e->mixDuration) {
                End(from);
                from.reset();
            }
        }
        CheckComplete(e);
        // Hand over to the queued entry once its start has come.
        while (e->next && e->trackTime + kSkelStateEps >= e->next->queueStart) {
            std::shared_ptr<TrackEntry> n = e->next;
            float over = e->trackTime - n->queueStart;
            // Unlinking matters for ownership: the new entry may hold the old one as mixingFrom,
            // and a remaining next pointer would make the two keep each other alive.
            e->next.reset();
            // The overshoot carries over, so timing does not drift with the frame rate. A start at
            // 4 reached at 4.25 gives 0.25, or 0.5 for an entry with time scale 2. The loop lets
            // several short entries pass in one step.
            n->trackTime = over > 0 ? over * n->timeScale : 0;
            SetCurrent(static_cast<int>(i), n);
            CheckComplete(n);
            e = n;
        }
    }
    Drain();
}

void SkelState::Apply(Skeleton& skeleton) {
    // Only bones are reset, so slot colours, attachments and draw order carry over from the
    // previous frame unless something changes them.
    skeleton.SetBonesToSetupPose();
    for (auto& e : tracks_) {
        if (!e || e->delay > 0) continue;
        float t = e->AnimationTime();
        if (const auto& from = e->mixingFrom) {
            // With 0.1 of a 0.4 mix done, mix is 0.25: the old entry is weighted 0.75 and the new
            // one 0.25, each times its alpha. The boolean passed along is true for just one of
            // them, changing over at the halfway point.
            float mix = e->mixDuration > 0 ? std::min(1.f, e->mixTime / e->mixDuration) : 1.f;
            from->animation->Apply(skeleton, from->AnimationTime(), (1 - mix) * from->alpha, mix < 0.5f, e->animation,
                                   from->alpha);
            e->animation->Apply(skeleton, t, mix * e->alpha, mix >= 0.5f);
        } else {
            e->animation->Apply(skeleton, t, e->alpha, true);
        }
        float d = e->AnimationEnd();
        int cycle = e->loop && d > 0 ? static_cast<int>(std::floor((e->trackTime + kSkelStateEps) / d)) : 0;
        // A higher cycle number means the loop restarted since the last Apply, so the time now may
        // be smaller than lastAnimTime. The notices keep the address of each event, which must
        // stay valid until delivery.
        bool wrapped = cycle > e->lastCycle;
        e->animation->ForEachEvent(e->lastAnimTime, t, wrapped, [&](const FiredEvent& ev) { Queue(NoticeKind::Event, e, &ev); });
        e->lastAnimTime = t;
        e->lastCycle = cycle;
    }
    Drain();
}

void SkelState::Drain() {
    // A listener that calls Update or Apply gets back here; the outer loop, which rereads the size
    // each turn, delivers whatever that added.
    if (draining_) return;
    draining_ = true;
    for (size_t i = 0; i < pending_.size(); ++i) {
        // Copy out: a listener may queue more notices (and grow the list).
        NoticeKind kind = pending_[i].kind;
        std::shared_ptr<TrackEntry> e = pending_[i].entry;
        const FiredEvent* ev = pending_[i].event;
        auto call = [&](const TrackEntry::Notice& own, const TrackEntry::Notice& all) {
            if (own) own(*e);
            if (all) all(*e);
        };
        switch (kind) {
            case NoticeKind::Start: call(e->onStart, onStart); break;
            case NoticeKind::Interrupt: call(e->onInterrupt, onInterrupt); break;
            case NoticeKind::End: call(e->onEnd, onEnd); break;
            case NoticeKind::Complete: call(e->onComplete, onComplete); break;
            case NoticeKind::Event:
                if (e->onEvent) e->onEvent(*e, *ev);
                if (onEvent) onEvent(*e, *ev);
                break;
        }
    }
    pending_.clear();
    draining_ = false;
}

void SkelState::Reflect(TypeBuilder<SkelState>& t) {
    t.Base<Object>()
        .Property("TimeScale", [](SkelState* s) { return s->timeScale; }, [](SkelState* s, float v) { s->timeScale = v; })
        .Property("DefaultMix", [](SkelState* s) { return s->defaultMix; },
                  [](SkelState* s, float v) { s->defaultMix = v >= 0 ? v : 0; })
        .Method("SetAnimation", [](SkelState* s, int track, std::string name, bool loop) {
            return s->SetAnimation(track, name, loop);
        })
        .Method("AddAnimation", [](SkelState* s, int track, std::string name, bool loop, float delay) {
            return s->AddAnimation(track, name, loop, delay);
        }, Optional{1})
        .Method("SetEmptyAnimation", [](SkelState* s, int track, float mix) { return s->SetEmptyAnimation(track, mix); })
        .Method("AddEmptyAnimation", [](SkelState* s, int track, float mix, float delay) {
            return s->AddEmptyAnimation(track, mix, delay);
        }, Optional{1})
        .Method("ClearTrack", [](SkelState* s, int track) { s->ClearTrack(track); })
        .Method("ClearTracks", [](SkelState* s) { s->ClearTracks(); })
        .Method("GetCurrent", [](SkelState* s, int track) { return s->GetCurrent(track); })
        .Method("SetMix", [](SkelState* s, std::string from, std::string to, float d) { s->SetMix(from, to, d); });
}

}  // namespace engine::skeletal

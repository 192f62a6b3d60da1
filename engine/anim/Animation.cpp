/*
 * Plays named clips on the component's node. Each clip sits in a states_ entry with its own
 * AnimationState; the ways of adding clips all go through Add, and lookups by name go through
 * Find. Enabling the component registers it with AnimationSystem and may start the default clip_,
 * while disabling halts every state and unregisters it. Play halts the other enabled states before
 * starting its own, and Advance moves the enabled states on by a time step.
 */
#include "engine/anim/Animation.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Node.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

// registered_ is still true here only if OnDisable has not run since the last enable; the system
// must then be told before the object goes.
Animation::~Animation() {
    if (registered_) AnimationSystem::Get().Remove(this);
}

void Animation::OnEnable() {
    AnimationSystem::Get().Add(this);
    registered_ = true;
    if (playAutomatically && clip_) Play();
}

void Animation::OnDisable() {
    // Since every state is halted, enabling again resumes nothing: at most the default clip is
    // started, when playAutomatically is set.
    Stop();
    AnimationSystem::Get().Remove(this);
    registered_ = false;
}

void Animation::OnDestroy() { OnDisable(); }

// The returned pointer points into states_, so it holds only until an entry is added or removed.
Animation::Entry* Animation::Find(std::string_view name) const {
    for (auto& e : states_)
        if (e.name == name) return const_cast<Entry*>(&e);
    return nullptr;
}

// An empty name falls back to the clip's own. A name already present keeps its AnimationState
// object and just gets the new clip, so pointers handed out by GetState stay valid. The returned
// reference is to the heap-held state and survives growth of the vector.
AnimationState& Animation::Add(AnimationClip* clip, std::shared_ptr<AnimationClip> owned, std::string name) {
    if (name.empty() && clip) name = clip->GetName();
    Entry* e = Find(name);
    if (!e) {
        states_.push_back({name, std::make_unique<AnimationState>()});
        e = &states_.back();
        e->state->SetName(name);
    }
    e->state->SetClip(clip, std::move(owned));
    // A component wrap mode other than Default overrides the state's own, but only at the time of
    // adding; changing wrapMode later does not touch existing states.
    if (wrapMode != WrapMode::Default) e->state->SetWrapMode(wrapMode);
    return *e->state;
}

void Animation::SetClip(AnimationClip* clip) {
    clip_ = Ref<AnimationClip>(clip);
    if (clip && !Find(clip->GetName())) Add(clip, nullptr, {});
}

std::vector<Ref<AnimationClip>> Animation::GetClips() const {
    std::vector<Ref<AnimationClip>> out;
    for (auto& e : states_) out.emplace_back(e.state->GetClip());
    return out;
}

// Adds to the present states without removing any, and skips null clips. The first list element
// becomes the default only if none is set and it is not null.
void Animation::SetClips(std::vector<Ref<AnimationClip>> clips) {
    for (auto& c : clips)
        if (c) Add(c.Get(), nullptr, {});
    if (!clip_ && !clips.empty() && clips.front()) clip_ = clips.front();
}

void Animation::AddClip(AnimationClip* clip, std::string name) {
    if (clip) Add(clip, nullptr, std::move(name));
}

void Animation::AddClip(std::shared_ptr<AnimationClip> clip, std::string name) {
    if (!clip) return;
    // The raw pointer is taken before the move, which leaves clip empty. Unlike the raw pointer
    // overload, this one also fills an unset default clip.
    AnimationClip* raw = clip.get();
    Add(raw, std::move(clip), std::move(name));
    if (!clip_) clip_ = Ref<AnimationClip>(raw);
}

// clip_ is left alone, so a later Play() without a name can add the default clip's state again.
void Animation::RemoveClip(std::string_view name) {
    std::erase_if(states_, [&](const Entry& e) { return e.name == name; });
}

bool Animation::Play() {
    AnimationClip* c = clip_.Get();
    if (!c) return false;
    if (!Find(c->GetName())) Add(c, nullptr, {});
    return Play(c->GetName());
}

// Returns false, with nothing halted, when the name is unknown or its clip is gone. A state
// already playing runs on from where it is instead of restarting, and the call still returns true.
bool Animation::Play(std::string_view name) {
    Entry* e = Find(name);
    if (!e || !e->state->GetClip()) return false;
    for (auto& other : states_)
        if (&other != e && other.state->GetEnabled()) other.state->Halt();
    if (!e->state->GetEnabled()) {
        e->state->Start();
        // Sampling at once poses the node within this call, not only at the next Advance.
        if (Node* n = GetNode()) e->state->Sample(n);
    }
    return true;
}

void Animation::Stop() {
    for (auto& e : states_) e.state->Halt();
}

void Animation::Stop(std::string_view name) {
    if (Entry* e = Find(name)) e->state->Halt();
}

void Animation::Rewind(std::string_view name) {
    // Only the time changes; the node keeps its pose until the state is next sampled or advanced.
    if (Entry* e = Find(name)) e->state->SetTime(0);
}

bool Animation::IsPlaying(std::string_view name) const {
    Entry* e = Find(name);
    return e && e->state->GetEnabled();
}

bool Animation::GetIsPlaying() const {
    for (auto& e : states_)
        if (e.state->GetEnabled()) return true;
    return false;
}

void Animation::Sample() {
    Node* n = GetNode();
    for (auto& e : states_)
        if (e.state->GetEnabled() && n) e.state->Sample(n);
}

AnimationState* Animation::GetState(std::string_view name) const {
    Entry* e = Find(name);
    return e ? e->state.get() : nullptr;
}

void Animation::Advance(float dt) {
    // Advancing a state may run code that destroys this component, so the Ref is tested after each
    // state and the loop leaves before touching members again. Indexing with a fresh size check
    // also copes with states_ growing meanwhile.
    Ref<Animation> self(this);
    for (size_t i = 0; i < states_.size(); ++i) {
        AnimationState* s = states_[i].state.get();
        if (!s->GetEnabled()) continue;
        Node* n = GetNode();
        if (!n || !s->Advance(n, dt) || !self) return;
    }
}

// Play and Stop take an optional name here; a value that is not a string selects the overload
// without one.
void Animation::Reflect(TypeBuilder<Animation>& t) {
    t.Base<Component>()
        .Property("clip", &Animation::GetClip, &Animation::SetClip, true)
        .Property("clips", &Animation::GetClips, &Animation::SetClips, true)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Field("wrapMode", &Animation::wrapMode)
        .Field("useUnscaledTime", &Animation::useUnscaledTime)
        .Property("isPlaying", &Animation::GetIsPlaying)
        .Property("clipCount", &Animation::GetClipCount)
        .Method("Play", [](Animation* a, Value name) { return name.IsString() ? a->Play(name.AsString()) : a->Play(); }, Optional{1})
        .Method("Stop", [](Animation* a, Value name) {
            if (name.IsString()) a->Stop(name.AsString());
            else a->Stop();
        }, Optional{1})
        .Method("Rewind", [](Animation* a, std::string name) { a->Rewind(name); })
        .Method("IsPlaying", [](Animation* a, std::string name) { return a->IsPlaying(name); })
        .Method("Sample", &Animation::Sample)
        .Method("GetState", [](Animation* a, std::string name) { return a->GetState(name); })
        .Method("GetClip", [](Animation* a, std::string name) {
            // An unknown name yields null instead of failing.
            AnimationState* s = a->GetState(name);
            return s ? s->GetClip() : nullptr;
        })
        .Method("AddClip", [](Animation* a, AnimationClip* c, std::string name) { a->AddClip(c, std::move(name)); }, Optional{1})
        .Method("RemoveClip", [](Animation* a, std::string name) { a->RemoveClip(name); });
}

}  // namespace engine

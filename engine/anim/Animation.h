#pragma once
// Clip animation on a node: named clips, played one at a time by name, advancing on game time
// (or on unscaled time with useUnscaledTime) in the Animation phase of the frame. With
// playAutomatically the default clip starts whenever the component is enabled.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationState.h"
#include "engine/core/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

class Animation : public Component {
    SPROUT_OBJECT(Animation, Component)
public:
    ~Animation() override;

    // The default clip, and the clips that can be played by name (the default is one of them).
    AnimationClip* GetClip() const { return clip_.Get(); }
    void SetClip(AnimationClip* clip);
    std::vector<Ref<AnimationClip>> GetClips() const;
    void SetClips(std::vector<Ref<AnimationClip>> clips);
    // Adds a clip under `name` (its own name when empty), replacing one of that name.
    void AddClip(AnimationClip* clip, std::string name = {});
    void AddClip(std::shared_ptr<AnimationClip> clip, std::string name = {});
    void RemoveClip(std::string_view name);
    int GetClipCount() const { return static_cast<int>(states_.size()); }
    // The state of clip `index` (0 to GetClipCount() - 1), else nullptr.
    AnimationState* GetStateAt(int index) const {
        return index >= 0 && index < GetClipCount() ? states_[static_cast<size_t>(index)].state.get() : nullptr;
    }

    bool playAutomatically = true;
    WrapMode wrapMode = WrapMode::Default;  // for states that have none of their own
    bool useUnscaledTime = false;

    // Plays the clip of that name from its start (stopping the others); a clip already
    // playing goes on. False when there is no such clip.
    bool Play(std::string_view name);
    bool Play();
    void Stop();
    void Stop(std::string_view name);
    void Rewind(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    bool GetIsPlaying() const;
    // Writes the pose of every playing clip at its current time (no events).
    void Sample();
    AnimationState* GetState(std::string_view name) const;

    // One frame of play (the animation system calls it).
    void Advance(float dt);

    static void Reflect(TypeBuilder<Animation>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Entry {
        std::string name;
        std::unique_ptr<AnimationState> state;
    };
    Entry* Find(std::string_view name) const;
    AnimationState& Add(AnimationClip* clip, std::shared_ptr<AnimationClip> owned, std::string name);

    Ref<AnimationClip> clip_;
    std::vector<Entry> states_;
    bool registered_ = false;
};

}  // namespace engine

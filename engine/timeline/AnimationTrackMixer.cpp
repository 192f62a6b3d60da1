/*
 * Blends the position, rotation and scale curves of weighted clips into node transforms. Start
 * must run first: it makes one slot per transform and kind and stores the value found there as the
 * rest value. Apply then accumulates the inputs in those slots, fills any missing weight from
 * rest, and writes the results. Curves of other kinds are not mixed but come from the heaviest
 * clip.
 */
#include "engine/timeline/AnimationTrackMixer.h"

#include <algorithm>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipBinding.h"
#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/timeline/AnimationClipAsset.h"

namespace engine {
namespace {

// The result doubles as the slot's `what`: 0 to 2 select the matching getter and setter, and -1
// marks curves that get no slot.
int MixerSlotKind(CurveTarget t) {
    switch (t) {
        case CurveTarget::LocalPosition: return 0;
        case CurveTarget::LocalEuler: return 1;
        case CurveTarget::LocalScale: return 2;
        default: return -1;
    }
}

Vector3 MixerRead(Transform* t, int what) {
    return what == 0 ? t->GetLocalPosition() : what == 1 ? t->GetLocalEulerAngles() : t->GetLocalScale();
}

Transform* MixerTarget(Node* root, const ClipCurve& c) {
    Node* n = c.path.empty() ? root : root->Find(c.path);
    return n ? n->GetTransform() : nullptr;
}

}  // namespace

AnimationTrackMixer::Slot* AnimationTrackMixer::Find(Transform* t, int what) {
    for (auto& s : slots_)
        if (s.what == what && s.target.Get() == t) return &s;
    return nullptr;
}

void AnimationTrackMixer::Start(Node* root, const std::vector<AnimationClip*>& clips) {
    slots_.clear();
    if (!root) return;
    for (AnimationClip* clip : clips) {
        if (!clip) continue;
        for (const ClipCurve& c : clip->Curves()) {
            int what = MixerSlotKind(c.target);
            Transform* t = what < 0 ? nullptr : MixerTarget(root, c);
            // Clips often share targets; the first curve to reach a transform and kind creates its
            // slot, so the rest value is read once.
            if (!t || Find(t, what)) continue;
            Slot s;
            s.target = Ref<Transform>(t);
            s.what = what;
            s.rest = MixerRead(t, what);
            slots_.push_back(s);
        }
    }
}

void AnimationTrackMixer::Apply(Node* root, const std::vector<Input>& inputs) {
    if (!root || inputs.empty()) return;
    for (auto& s : slots_) {
        s.sum = Vector3{};
        s.weight = 0;
    }
    const Input* heaviest = nullptr;
    for (const Input& in : inputs) {
        AnimationClip* clip = in.runtime ? in.runtime->Clip() : nullptr;
        if (!clip) continue;
        // The strict comparison keeps the earlier input when weights tie.
        if (!heaviest || in.weight > heaviest->weight) heaviest = &in;
        const float t = static_cast<float>(in.runtime->SampleTime(in.localTime));
        for (const ClipCurve& c : clip->Curves()) {
            int what = MixerSlotKind(c.target);
            if (what < 0 || c.keys.empty()) continue;
            Slot* s = Find(MixerTarget(root, c), what);
            if (!s) continue;
            float v[4] = {0, 0, 0, 0};
            c.Evaluate(t, v, nullptr);
            s->sum = s->sum + Vector3{v[0], v[1], v[2]} * in.weight;
            s->weight += in.weight;
        }
    }
    for (auto& s : slots_) {
        Transform* t = s.target.Get();
        // A slot that received no weight keeps the transform's current value; it is not returned
        // to rest.
        if (!t || s.weight <= 0) continue;
        // Weights of 1 or more are normalised, so 0.5 and 1.5 divide the sum by 2. Below 1, rest
        // fills the remainder: value 8 at weight 0.25 with rest 4 gives 2 + 3 = 5.
        Vector3 v = s.weight >= 1 ? s.sum * (1.0f / s.weight) : s.sum + s.rest * (1.0f - s.weight);
        if (s.what == 0) t->SetLocalPosition(v);
        else if (s.what == 1) t->SetLocalEulerAngles(v);
        else t->SetLocalScale(v);
    }
    // Curves other than placement: the heaviest clip's values.
    if (heaviest) {
        AnimationClip* clip = heaviest->runtime->Clip();
        bool other = std::any_of(clip->Curves().begin(), clip->Curves().end(),
                                 [](const ClipCurve& c) { return MixerSlotKind(c.target) < 0; });
        if (other) {
            otherBinding_.Bind(clip, root);
            // Re-apply placement afterwards so the mix wins over the single clip.
            keep_.clear();
            // An entry is pushed even for a target that is gone, because the restoring loop pairs
            // keep_ and slots_ by index.
            for (auto& s : slots_) keep_.push_back(s.target ? MixerRead(s.target.Get(), s.what) : Vector3{});
            otherBinding_.Apply(static_cast<float>(heaviest->runtime->SampleTime(heaviest->localTime)));
            for (size_t i = 0; i < slots_.size(); ++i) {
                Transform* t = slots_[i].target.Get();
                if (!t) continue;
                if (slots_[i].what == 0) t->SetLocalPosition(keep_[i]);
                else if (slots_[i].what == 1) t->SetLocalEulerAngles(keep_[i]);
                else t->SetLocalScale(keep_[i]);
            }
        }
    }
}

}  // namespace engine

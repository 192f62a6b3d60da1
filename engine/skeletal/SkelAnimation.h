#pragma once
// A skeletal animation: timelines of bone rotation, translation, scale and shear, slot colour and
// attachment, draw order and events. Bone values are relative to the setup pose (degrees added,
// offsets added, scale factors multiplied, shear added); colours are absolute. Between two keys a
// value moves linearly, stays (stepped) or follows a Bezier curve given by two control points
// in the segment's unit square.
#include <cstdint>
#include <string>
#include <vector>

namespace engine::skeletal {

class Skeleton;
struct EventData;

enum class CurveType : uint8_t { Linear = 0, Stepped = 1, Bezier = 2 };

struct KeyCurve {
    static constexpr int kSamples = 12;
    CurveType type = CurveType::Linear;
    float samples[2 * kSamples] = {};  // Bezier: (x, y) at kSamples evenly spaced parameters
    // A Bezier from (0, 0) to (1, 1) with control points (cx1, cy1), (cx2, cy2).
    void SetBezier(float cx1, float cy1, float cx2, float cy2);
    // The eased fraction of the segment for a time fraction in 0..1.
    float Apply(float fraction) const;
};

enum class TimelineKind : uint8_t { Rotate, Translate, Scale, Shear, Color, Attachment, DrawOrder, Event };

struct FiredEvent {
    const EventData* data = nullptr;
    float time = 0;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

struct SkelTimeline {
    TimelineKind kind = TimelineKind::Rotate;
    int target = -1;  // bone index (bone kinds) or slot index (colour, attachment)
    std::vector<float> times;
    std::vector<float> values;       // Arity() per key
    std::vector<KeyCurve> curves;    // per key: the segment to the next key
    std::vector<std::string> names;  // attachment: per key ("" for none)
    std::vector<std::vector<int>> orders;  // draw order: per key (slot indices; empty: setup order)
    std::vector<FiredEvent> events;  // events, by time

    // Set by SkelAnimation::Finish: numbers per key, and whether every segment is linear.
    int arity = 0;
    bool allLinear = true;

    int Arity() const;
    uint32_t PropertyId() const;
    // Index of the last key at or before `time`, -1 before the first.
    [[gnu::always_inline]] int KeyAt(float time) const {
        size_t n = times.size();
        if (n <= 8) {  // short lists (the usual case): a straight scan beats a binary search
            int k = -1;
            for (size_t i = 0; i < n && times[i] <= time; ++i) k = static_cast<int>(i);
            return k;
        }
        return KeyAtSearch(time);
    }
    // Values at `time` into out[arity].
    [[gnu::always_inline]] void Sample(float time, float* out) const {
        size_t count = times.size();
        if (count == 0) return;
        int k = KeyAt(time);
        if (k < 0) k = 0;
        size_t ku = static_cast<size_t>(k);
        const float* a = values.data() + ku * static_cast<size_t>(arity);
        if (ku + 1 >= count || time <= times[ku]) {
            for (int i = 0; i < arity; ++i) out[i] = a[i];
            return;
        }
        const float* b = a + arity;
        float t0 = times[ku], t1 = times[ku + 1];
        float f = t1 > t0 ? (time - t0) / (t1 - t0) : 1.f;
        if (!allLinear) f = curves[ku].Apply(f);
        for (int i = 0; i < arity; ++i) out[i] = a[i] + (b[i] - a[i]) * f;
    }

private:
    int KeyAtSearch(float time) const;
};

class SkelAnimation {
public:
    std::string name;
    float duration = 0;
    std::vector<SkelTimeline> timelines;

    // Sorts what the animation keys; call once after filling the timelines.
    void Finish();
    bool Keys(uint32_t propertyId) const;

    // Poses the skeleton at animation time `time` (already wrapped to 0..duration), moving each
    // keyed value from what it is now toward the animation's by `alpha`. Values that `other` also
    // keys use `otherAlpha` instead (a cross-fade). Attachments and draw order change only with
    // `discrete`.
    void Apply(Skeleton& skeleton, float time, float alpha, bool discrete, const SkelAnimation* other = nullptr,
               float otherAlpha = 1.f) const;
    // Events with lastTime < time <= now (both already wrapped; wrapped == now < lastTime).
    template <class F>
    void ForEachEvent(float lastTime, float now, bool wrapped, F&& f) const {
        if (!hasEvents_) return;
        for (const auto& t : timelines) {
            if (t.kind != TimelineKind::Event) continue;
            for (const auto& e : t.events) {
                bool hit = wrapped ? (e.time > lastTime || e.time <= now) : (e.time > lastTime && e.time <= now);
                if (hit) f(e);
            }
        }
    }

private:
    std::vector<uint32_t> keyed_;
    bool hasEvents_ = false;
};

}  // namespace engine::skeletal

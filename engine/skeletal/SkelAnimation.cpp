/*
 * Samples timelines at a given time and moves the skeleton's current values toward the result.
 * Finish must run after the timelines are filled: it sets the arity that Sample steps by, gives
 * each key a curve and sorts the property ids. Apply looks those ids up in the other animation to
 * choose the weight for a cross-fade. Events do not touch the pose; ForEachEvent reports them
 * separately.
 */
#include "engine/skeletal/SkelAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/skeletal/Skeleton.h"

namespace engine::skeletal {
namespace {

// The same angle in -180 ... 180.
inline float SkelAnimWrapAngle(float d) { return d - 360.f * std::floor(d / 360.f + 0.5f); }

}  // namespace

void KeyCurve::SetBezier(float cx1, float cy1, float cx2, float cy2) {
    type = CurveType::Bezier;
    for (int i = 0; i < kSamples; ++i) {
        // Only inner points are stored, at t = 1/13 to 12/13; Apply supplies the ends (0, 0) and
        // (1, 1) itself. The start point is zero, so its term drops out of the sums below.
        float t = static_cast<float>(i + 1) / (kSamples + 1), u = 1 - t;
        float a = 3 * u * u * t, b = 3 * u * t * t, c = t * t * t;
        samples[2 * i] = a * cx1 + b * cx2 + c;
        samples[2 * i + 1] = a * cy1 + b * cy2 + c;
    }
}

// Finds y for a given x by walking to the first sample at or beyond f and interpolating from the
// one before. Stepped gives 0, which holds the segment's first value until the next key.
float KeyCurve::Apply(float f) const {
    if (type == CurveType::Linear) return f;
    if (type == CurveType::Stepped) return 0.f;
    float px = 0, py = 0;
    for (int i = 0; i < kSamples; ++i) {
        float x = samples[2 * i], y = samples[2 * i + 1];
        if (x >= f) {
            float span = x - px;
            // Two samples at nearly the same x would divide by almost zero, so the later y is
            // taken.
            return span > 1e-9f ? py + (y - py) * (f - px) / span : y;
        }
        px = x;
        py = y;
    }
    // Beyond the last sample the piece ends at (1, 1): from (0.9, 0.95), f = 0.95 gives 0.975.
    float span = 1 - px;
    return span > 1e-9f ? py + (1 - py) * (f - px) / span : 1.f;
}

int SkelTimeline::Arity() const {
    switch (kind) {
        case TimelineKind::Rotate: return 1;
        case TimelineKind::Translate:
        case TimelineKind::Scale:
        case TimelineKind::Shear: return 2;
        case TimelineKind::Color: return 4;
        default: return 0;
    }
}

uint32_t SkelTimeline::PropertyId() const {
    // Kind in the top 8 bits, target in the low 24: Scale on bone 5 is 0x02000005.
    return (static_cast<uint32_t>(kind) << 24) | (static_cast<uint32_t>(target) & 0xffffffu);
}

int SkelTimeline::KeyAtSearch(float time) const {
    // The times must be ascending. Of equal times the last key wins: for 0, 1, 1, 2 at time 1 the
    // search stops at index 3 and the result is 2.
    auto it = std::upper_bound(times.begin(), times.end(), time);
    return static_cast<int>(it - times.begin()) - 1;
}

void SkelAnimation::Finish() {
    keyed_.clear();
    hasEvents_ = false;
    for (auto& t : timelines) {
        hasEvents_ = hasEvents_ || t.kind == TimelineKind::Event;
        t.arity = t.Arity();
        // Keys without a curve get a linear one, so Sample can index curves by key.
        t.curves.resize(t.times.size());
        t.allLinear = std::all_of(t.curves.begin(), t.curves.end(), [](const KeyCurve& c) { return c.type == CurveType::Linear; });
        if (t.kind != TimelineKind::Event) keyed_.push_back(t.PropertyId());
    }
    // Keys does a binary search, which needs this order.
    std::sort(keyed_.begin(), keyed_.end());
}

bool SkelAnimation::Keys(uint32_t id) const { return std::binary_search(keyed_.begin(), keyed_.end(), id); }

void SkelAnimation::Apply(Skeleton& sk, float time, float alpha, bool discrete, const SkelAnimation* other,
                          float otherAlpha) const {
    auto& bones = sk.Bones();
    auto& slots = sk.Slots();
    for (const auto& t : timelines) {
        if (t.times.empty()) continue;
        float a = other && other->Keys(t.PropertyId()) ? otherAlpha : alpha;
        float v[4];
        switch (t.kind) {
            case TimelineKind::Rotate: {
                Bone& b = bones[static_cast<size_t>(t.target)];
                t.Sample(time, v);
                float target = b.data->rotation + v[0];
                // Wrapping the difference turns the bone the short way: from 170 to -170 it is 20
                // degrees, not -340, so a = 0.5 gives 180.
                b.rotation += SkelAnimWrapAngle(target - b.rotation) * a;
                break;
            }
            case TimelineKind::Translate: {
                Bone& b = bones[static_cast<size_t>(t.target)];
                t.Sample(time, v);
                b.x += (b.data->x + v[0] - b.x) * a;
                b.y += (b.data->y + v[1] - b.y) * a;
                break;
            }
            case TimelineKind::Scale: {
                Bone& b = bones[static_cast<size_t>(t.target)];
                t.Sample(time, v);
                // The key is a factor on the setup scale: setup 2 and key 1.5 aim at 3.
                b.scaleX += (b.data->scaleX * v[0] - b.scaleX) * a;
                b.scaleY += (b.data->scaleY * v[1] - b.scaleY) * a;
                break;
            }
            case TimelineKind::Shear: {
                Bone& b = bones[static_cast<size_t>(t.target)];
                t.Sample(time, v);
                b.shearX += (b.data->shearX + v[0] - b.shearX) * a;
                b.shearY += (b.data->shearY + v[1] - b.shearY) * a;
                break;
            }
            case TimelineKind::Color: {
                Slot& s = slots[static_cast<size_t>(t.target)];
                t.Sample(time, v);
                s.color = s.color + (Color(v[0], v[1], v[2], v[3]) - s.color) * a;
                break;
            }
            case TimelineKind::Attachment: {
                // A name cannot be blended, so alpha plays no part and the switch is all or
                // nothing.
                if (!discrete) break;
                int k = t.KeyAt(time);
                if (k < 0) k = 0;
                sk.SetAttachmentAt(t.target, t.names[static_cast<size_t>(k)]);
                break;
            }
            case TimelineKind::DrawOrder: {
                if (!discrete) break;
                int k = t.KeyAt(time);
                // Before the first key its order already applies, just as Sample uses the first
                // key's values.
                if (k < 0) k = 0;
                sk.SetDrawOrder(t.orders[static_cast<size_t>(k)]);
                break;
            }
            case TimelineKind::Event: break;
        }
    }
}

}  // namespace engine::skeletal

/*
 * Maps slot blend modes to render blend states and looks up a skeleton's parts by exact name with
 * linear scans; misses give -1 or null, so test the result before using it as an index or pointer.
 */
#include "engine/skeletal/SkeletonData.h"

namespace engine::skeletal {

BlendState BlendOf(SlotBlend blend) {
    switch (blend) {
        case SlotBlend::Additive: return BlendState::Additive();
        case SlotBlend::Multiply: return BlendState::Multiply();
        case SlotBlend::Screen:
            // Each colour channel becomes s + d * (1 - s): 0.5 over 0.5 gives 0.75, and inputs in
            // 0 to 1 never exceed 1.
            return {BlendFactor::One, BlendFactor::OneMinusSrcColor, BlendFactor::One, BlendFactor::OneMinusSrcAlpha};
        case SlotBlend::Normal: break;
    }
    return BlendState::Alpha();
}

int SkeletonData::FindBone(std::string_view n) const {
    for (const auto& b : bones)
        if (b.name == n) return b.index;
    return -1;
}

int SkeletonData::FindSlot(std::string_view n) const {
    for (const auto& s : slots)
        if (s.name == n) return s.index;
    return -1;
}

int SkeletonData::FindEvent(std::string_view n) const {
    for (size_t i = 0; i < events.size(); ++i)
        if (events[i].name == n) return static_cast<int>(i);
    return -1;
}

Skin* SkeletonData::FindSkin(std::string_view n) const {
    for (const auto& s : skins)
        if (s->Name() == n) return s.get();
    return nullptr;
}

SkelAnimation* SkeletonData::FindAnimation(std::string_view n) const {
    for (const auto& a : animations)
        if (a->name == n) return a.get();
    return nullptr;
}

}  // namespace engine::skeletal

#pragma once
// The shared, read-only description of a skeleton: bones (parents before children), slots in
// setup draw order, skins, events, animations and the atlas pages its attachments cut from.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/BlendState.h"
#include "engine/skeletal/Atlas.h"
#include "engine/skeletal/SkelAnimation.h"
#include "engine/skeletal/Skin.h"

namespace engine::skeletal {

// How a bone takes its parent's transform.
enum class Inherit { Normal, OnlyTranslation, NoRotation, NoScale };

struct BoneData {
    int index = 0;
    std::string name;
    int parent = -1;  // index of an earlier bone, or -1 for a root
    float length = 0;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    Inherit inherit = Inherit::Normal;
};

enum class SlotBlend { Normal, Additive, Multiply, Screen };
BlendState BlendOf(SlotBlend blend);

struct SlotData {
    int index = 0;
    std::string name;
    int bone = 0;
    Color color = Color::White();
    std::string attachment;  // setup attachment name; empty for none
    SlotBlend blend = SlotBlend::Normal;
};

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

class SkeletonData {
public:
    std::string name;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<std::unique_ptr<Skin>> skins;  // skins[0] is the default skin when named "default"
    std::vector<EventData> events;
    std::vector<std::unique_ptr<SkelAnimation>> animations;
    std::vector<std::shared_ptr<AtlasPage>> pages;
    std::vector<std::shared_ptr<AtlasRegion>> regions;

    int FindBone(std::string_view name) const;
    int FindSlot(std::string_view name) const;
    int FindEvent(std::string_view name) const;
    Skin* FindSkin(std::string_view name) const;
    Skin* DefaultSkin() const { return FindSkin("default"); }
    SkelAnimation* FindAnimation(std::string_view name) const;
};

}  // namespace engine::skeletal

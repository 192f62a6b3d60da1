#pragma once
// A posed instance of skeleton data: bones with local and world transforms, slots with their
// colour and attachment, the draw order, the current skin and an overall colour. The skeleton's
// own space has y up; `x`, `y`, `scaleX`, `scaleY` place its roots.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/skeletal/SkeletonData.h"

namespace engine::skeletal {

class Bone {
public:
    const BoneData* data = nullptr;
    int parent = -1;
    // Local pose.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    // World transform: (a b; c d) and the origin, in skeleton space.
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;

    void SetToSetupPose();
    float WorldRotationX() const;
};

class Slot {
public:
    const SlotData* data = nullptr;
    int boneIndex = 0;
    Color color = Color::White();
    std::shared_ptr<Attachment> attachment;
};

class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& Data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& DataPtr() const { return data_; }
    std::vector<Bone>& Bones() { return bones_; }
    const std::vector<Bone>& Bones() const { return bones_; }
    std::vector<Slot>& Slots() { return slots_; }
    const std::vector<Slot>& Slots() const { return slots_; }
    // Slot indices, back to front.
    const std::vector<int>& DrawOrder() const { return drawOrder_; }
    // A full order of slot indices; an empty or malformed one restores the setup order.
    void SetDrawOrder(const std::vector<int>& order);

    void UpdateWorldTransform();
    void SetToSetupPose();
    void SetBonesToSetupPose();
    // Colours and attachments of the setup pose, and the setup draw order.
    void SetSlotsToSetupPose();

    Bone* FindBone(std::string_view name);
    Slot* FindSlot(std::string_view name);
    int FindSlotIndex(std::string_view name) const { return data_->FindSlot(name); }

    // The current skin (nullptr: only the default skin).
    Skin* GetSkin() const { return skin_; }
    // Switches skins: slots showing an attachment of the old skin show the new skin's attachment
    // of the same name; without an old skin, slots take the setup attachments the new skin has.
    // false when there is no skin of that name (nothing changes).
    bool SetSkin(std::string_view name);
    void SetSkin(Skin* skin);
    // The attachment of that name for the slot: current skin first, then the default skin.
    std::shared_ptr<Attachment> GetAttachment(int slotIndex, std::string_view name) const;
    // Shows attachment `name` ("" for none) on the slot; false when neither skin has it.
    bool SetAttachment(std::string_view slotName, std::string_view attachmentName);
    void SetAttachmentAt(int slotIndex, std::string_view attachmentName);

    Color color = Color::White();
    float x = 0, y = 0, scaleX = 1, scaleY = 1;

private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<int> drawOrder_;
    std::vector<char> seen_;  // scratch of SetDrawOrder
    Skin* skin_ = nullptr;
};

}  // namespace engine::skeletal

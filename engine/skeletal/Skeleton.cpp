/*
 * Holds the changeable pose of one skeleton on top of shared, constant data. Callers change local
 * bone values and slots, then call UpdateWorldTransform to turn the local values into world
 * matrices. Attachments are looked up by slot and name, in the current skin before the default
 * one. Bones and slots point into the data, which the skeleton keeps alive through data_.
 */
#include "engine/skeletal/Skeleton.h"

#include <cmath>

namespace engine::skeletal {

void Bone::SetToSetupPose() {
    x = data->x;
    y = data->y;
    rotation = data->rotation;
    scaleX = data->scaleX;
    scaleY = data->scaleY;
    shearX = data->shearX;
    shearY = data->shearY;
}

// The angle of the bone's world x axis, the matrix column (a, c), in degrees: a = 0 and c = 1 give
// 90.
float Bone::WorldRotationX() const { return std::atan2(c, a) * kRad2Deg; }

// The data must not be null. Bones and slots are linked to it before the setup pose is taken,
// which reads through those links.
Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    bones_.resize(data_->bones.size());
    for (size_t i = 0; i < bones_.size(); ++i) {
        bones_[i].data = &data_->bones[i];
        bones_[i].parent = data_->bones[i].parent;
    }
    slots_.resize(data_->slots.size());
    for (size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].data = &data_->slots[i];
        slots_[i].boneIndex = data_->slots[i].bone;
    }
    drawOrder_.reserve(slots_.size());
    seen_.resize(slots_.size());
    SetToSetupPose();
    UpdateWorldTransform();
}

// One pass in list order, so a parent must come before its children; otherwise they would use its
// matrix from the previous update.
void Skeleton::UpdateWorldTransform() {
    for (Bone& bone : bones_) {
        // The x and y axes get separate angles, and shear pulls them off the right angle. A
        // rotation of 90 with scaleX 2 and no shear gives an x axis of (0, 2).
        float rx = (bone.rotation + bone.shearX) * kDeg2Rad, ry = (bone.rotation + 90.f + bone.shearY) * kDeg2Rad;
        float la = std::cos(rx) * bone.scaleX, lb = std::cos(ry) * bone.scaleY;
        float lc = std::sin(rx) * bone.scaleX, ld = std::sin(ry) * bone.scaleY;
        // Roots take the skeleton's own scale and position; other bones receive both through their
        // parent.
        if (bone.parent < 0) {
            bone.a = la * scaleX;
            bone.b = lb * scaleX;
            bone.c = lc * scaleY;
            bone.d = ld * scaleY;
            bone.worldX = bone.x * scaleX + x;
            bone.worldY = bone.y * scaleY + y;
            continue;
        }
        const Bone& p = bones_[static_cast<size_t>(bone.parent)];
        // The origin uses the parent's full matrix in every inherit mode; the modes below change
        // only the axes.
        bone.worldX = p.a * bone.x + p.b * bone.y + p.worldX;
        bone.worldY = p.c * bone.x + p.d * bone.y + p.worldY;
        float pa = p.a, pb = p.b, pc = p.c, pd = p.d;
        switch (bone.data->inherit) {
            case Inherit::Normal: break;
            case Inherit::OnlyTranslation:
                // The skeleton's own scale is kept, so a flipped skeleton flips these bones too.
                pa = scaleX;
                pb = 0;
                pc = 0;
                pd = scaleY;
                break;
            case Inherit::NoRotation: {
                // The parent's scale along its axes, without its turn.
                float sx = std::sqrt(pa * pa + pc * pc), sy = std::sqrt(pb * pb + pd * pd);
                float det = pa * pd - pb * pc;
                pa = sx;
                pb = 0;
                pc = 0;
                // Lengths lose their sign, so a negative determinant, meaning a mirrored parent,
                // is put back on the y axis. A parent with pa = -1 and pd = 1 becomes 1 and -1.
                pd = det < 0 ? -sy : sy;
                break;
            }
            case Inherit::NoScale: {
                // The parent's turn, without its scale.
                float sx = std::sqrt(pa * pa + pc * pc), sy = std::sqrt(pb * pb + pd * pd);
                // An axis scaled to nearly nothing has no usable direction and is left as it is,
                // which avoids dividing by zero.
                if (sx > 1e-6f) {
                    pa /= sx;
                    pc /= sx;
                }
                if (sy > 1e-6f) {
                    pb /= sy;
                    pd /= sy;
                }
                break;
            }
        }
        bone.a = pa * la + pb * lc;
        bone.b = pa * lb + pb * ld;
        bone.c = pc * la + pd * lc;
        bone.d = pc * lb + pd * ld;
    }
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (Bone& b : bones_) b.SetToSetupPose();
}

// Setup attachments are looked up through the current skin, so a reset keeps the skin that was
// chosen.
void Skeleton::SetSlotsToSetupPose() {
    drawOrder_.clear();
    for (size_t i = 0; i < slots_.size(); ++i) {
        drawOrder_.push_back(static_cast<int>(i));
        Slot& s = slots_[i];
        s.color = s.data->color;
        s.attachment = s.data->attachment.empty() ? nullptr : GetAttachment(static_cast<int>(i), s.data->attachment);
    }
}

// The order is checked in full before anything is written, so a bad one never leaves a
// half-changed list. With three slots, {0, 2, 2} fails on the repeated 2 and the result is {0, 1,
// 2}.
void Skeleton::SetDrawOrder(const std::vector<int>& order) {
    size_t n = slots_.size();
    bool valid = order.size() == n;
    if (valid) {
        std::fill(seen_.begin(), seen_.end(), 0);
        for (int i : order) {
            if (i < 0 || static_cast<size_t>(i) >= n || seen_[static_cast<size_t>(i)]) {
                valid = false;
                break;
            }
            seen_[static_cast<size_t>(i)] = 1;
        }
    }
    if (!valid) {
        for (size_t i = 0; i < n; ++i) drawOrder_[i] = static_cast<int>(i);
        return;
    }
    for (size_t i = 0; i < n; ++i) drawOrder_[i] = order[i];
}

Bone* Skeleton::FindBone(std::string_view name) {
    int i = data_->FindBone(name);
    return i < 0 ? nullptr : &bones_[static_cast<size_t>(i)];
}

Slot* Skeleton::FindSlot(std::string_view name) {
    int i = data_->FindSlot(name);
    return i < 0 ? nullptr : &slots_[static_cast<size_t>(i)];
}

bool Skeleton::SetSkin(std::string_view name) {
    Skin* s = data_->FindSkin(name);
    if (!s) return false;
    SetSkin(s);
    return true;
}

// Passing nullptr changes later lookups only; slots keep what they show. The skin is held by raw
// pointer and must outlive its use here.
void Skeleton::SetSkin(Skin* skin) {
    if (skin == skin_) return;
    if (skin) {
        if (skin_) {
            // Attachments of the old skin give way to the new skin's of the same name.
            for (const auto& [key, att] : skin_->Entries()) {
                Slot& slot = slots_[static_cast<size_t>(key.first)];
                // Compares the attachment object, not its name, so a slot since given something
                // else is left alone.
                if (slot.attachment != att) continue;
                if (const auto* next = skin->Find(key.first, key.second)) slot.attachment = *next;
            }
        } else {
            for (size_t i = 0; i < slots_.size(); ++i) {
                const std::string& setup = slots_[i].data->attachment;
                if (setup.empty()) continue;
                if (const auto* a = skin->Find(static_cast<int>(i), setup)) slots_[i].attachment = *a;
            }
        }
    }
    skin_ = skin;
}

std::shared_ptr<Attachment> Skeleton::GetAttachment(int slotIndex, std::string_view name) const {
    if (name.empty()) return nullptr;
    if (skin_)
        if (const auto* a = skin_->Find(slotIndex, name)) return *a;
    if (Skin* d = data_->DefaultSkin())
        if (const auto* a = d->Find(slotIndex, name)) return *a;
    return nullptr;
}

bool Skeleton::SetAttachment(std::string_view slotName, std::string_view attachmentName) {
    int i = data_->FindSlot(slotName);
    if (i < 0) return false;
    if (attachmentName.empty()) {
        slots_[static_cast<size_t>(i)].attachment = nullptr;
        return true;
    }
    auto a = GetAttachment(i, attachmentName);
    // An unknown name leaves the slot as it was, whereas SetAttachmentAt empties the slot in that
    // case.
    if (!a) return false;
    slots_[static_cast<size_t>(i)].attachment = std::move(a);
    return true;
}

// The index is not checked, so the caller must pass a valid slot.
void Skeleton::SetAttachmentAt(int slotIndex, std::string_view attachmentName) {
    Slot& slot = slots_[static_cast<size_t>(slotIndex)];
    if (attachmentName.empty()) {
        if (slot.attachment) slot.attachment = nullptr;
        return;
    }
    // Asking for the name already shown, as can happen every frame, skips the skin lookup.
    if (slot.attachment && slot.attachment->name == attachmentName) return;
    slot.attachment = GetAttachment(slotIndex, attachmentName);
}

}  // namespace engine::skeletal

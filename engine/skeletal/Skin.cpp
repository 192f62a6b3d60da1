/*
 * Keeps attachments in a map keyed by slot index and name together, so different slots can use the
 * same name.
 */
#include "engine/skeletal/Skin.h"

namespace engine::skeletal {

void Skin::SetAttachment(int slotIndex, const std::string& name, std::shared_ptr<Attachment> attachment) {
    // Replaces an earlier attachment under the same key.
    entries_[{slotIndex, name}] = std::move(attachment);
}

const std::shared_ptr<Attachment>* Skin::Find(int slotIndex, std::string_view name) const {
    auto it = entries_.find(std::pair<int, std::string>(slotIndex, std::string(name)));
    return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace engine::skeletal

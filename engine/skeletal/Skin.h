#pragma once
// A skin: the attachments it offers, by slot and attachment name. A skeleton shows its current
// skin and falls back to the data's default skin for names the current one lacks.
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/skeletal/Attachment.h"

namespace engine::skeletal {

class Skin {
public:
    explicit Skin(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    void SetAttachment(int slotIndex, const std::string& name, std::shared_ptr<Attachment> attachment);
    // nullptr when the skin has none of that name for the slot.
    const std::shared_ptr<Attachment>* Find(int slotIndex, std::string_view name) const;
    const std::map<std::pair<int, std::string>, std::shared_ptr<Attachment>, std::less<>>& Entries() const {
        return entries_;
    }

private:
    std::string name_;
    std::map<std::pair<int, std::string>, std::shared_ptr<Attachment>, std::less<>> entries_;
};

}  // namespace engine::skeletal

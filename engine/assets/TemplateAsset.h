#pragma once
// An object template: a detached node tree that is cloned into scenes.
#include <memory>

#include "engine/core/Node.h"

namespace engine {

class TemplateAsset : public Object {
    SPROUT_OBJECT(TemplateAsset, Object)
public:
    TemplateAsset() = default;
    explicit TemplateAsset(std::unique_ptr<Node> root);
    Node* GetRoot() const { return root_.get(); }
    // A live copy under `parent` (or at the root of the active scene).
    Node* Instantiate(Transform* parent = nullptr) const;
    static void Reflect(TypeBuilder<TemplateAsset>& t);

private:
    std::unique_ptr<Node> root_;
};

}  // namespace engine

/*
 * Owns a node tree as a pattern and hands out clones of it, leaving the original in place.
 */
#include "engine/assets/TemplateAsset.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

TemplateAsset::TemplateAsset(std::unique_ptr<Node> root) : root_(std::move(root)) {
    if (root_) SetName(root_->GetName());
}

// Without a root, as after default construction, this returns nullptr.
Node* TemplateAsset::Instantiate(Transform* parent) const { return root_ ? root_->Instantiate(parent) : nullptr; }

void TemplateAsset::Reflect(TypeBuilder<TemplateAsset>& t) {
    t.Base<Object>()
        .Property("root", [](TemplateAsset* a) { return a->GetRoot(); })
        .Method("Instantiate", [](TemplateAsset* a, Transform* parent) { return a->Instantiate(parent); }, Optional{1});
}

}  // namespace engine

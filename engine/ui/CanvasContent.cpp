/*
 * Flattens the node tree under a canvas into a list of graphics and one shared array of mask
 * rectangles. Walk carries the masks in force on a stack, and each entry refers to its own by
 * start index and count.
 */
#include "engine/ui/CanvasContent.h"

#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void CanvasContent::Collect(const Canvas& canvas) {
    entries_.clear();
    masks_.clear();
    std::vector<RectTransform*> stack;
    Walk(canvas.GetNode(), canvas, stack);
}

void CanvasContent::Walk(Node* node, const Canvas& canvas, std::vector<RectTransform*>& stack) {
    if (!node->GetActiveInHierarchy()) return;
    // The starting canvas is exempt; otherwise one with overrideSorting would reject its own node
    // and collect nothing.
    if (node != canvas.GetNode())
        if (auto* c = node->GetComponent<Canvas>(); c && c->IsActiveAndEnabled() && c->overrideSorting) return;
    auto* mask = node->GetComponent<RectMask2D>();
    bool masking = mask && mask->IsActiveAndEnabled() && dynamic_cast<RectTransform*>(node->GetTransform());
    auto* graphic = node->GetComponent<Graphic>();
    if (graphic && graphic->IsActiveAndEnabled()) {
        // A mask's own graphic draws unclipped by itself.
        int first = static_cast<int>(masks_.size());
        // With five masks stored and two on the stack, the entry gets firstMask 5 and maskCount 2.
        masks_.insert(masks_.end(), stack.begin(), stack.end());
        entries_.push_back({graphic, first, static_cast<int>(stack.size()), masking && !mask->showMaskGraphic});
    }
    if (masking) stack.push_back(static_cast<RectTransform*>(node->GetTransform()));
    for (auto& child : node->Children()) Walk(child.get(), canvas, stack);
    if (masking) stack.pop_back();
}

}  // namespace engine

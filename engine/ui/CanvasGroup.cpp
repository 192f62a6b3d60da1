/*
 * Works out the combined effect of canvas groups by climbing from a node to the root on every
 * query, with nothing cached. A group with ignoreParentGroups ends the climb after its own setting
 * has counted.
 */
#include "engine/ui/CanvasGroup.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

// NaN and infinity become fully opaque; the clamp keeps products of several groups within 0 to 1.
void CanvasGroup::SetAlpha(float a) { alpha_ = std::isfinite(a) ? Clamp01(a) : 1.f; }

float CanvasGroup::AlphaAt(const Node* node) {
    float a = 1;
    for (const Node* n = node; n; n = n->GetParent())
        if (auto* g = n->GetComponent<CanvasGroup>(); g && g->IsActiveAndEnabled()) {
            // Groups of 0.5 and 0.4 give 0.2, but if the nearer 0.5 ignores its parents the result
            // stays 0.5.
            a *= g->alpha_;
            if (g->ignoreParentGroups) break;
        }
    return a;
}

bool CanvasGroup::BlocksRaycastsAt(const Node* node) {
    for (const Node* n = node; n; n = n->GetParent())
        if (auto* g = n->GetComponent<CanvasGroup>(); g && g->IsActiveAndEnabled()) {
            // Tested before ignoreParentGroups, so a group's own refusal still holds.
            if (!g->blocksRaycasts) return false;
            if (g->ignoreParentGroups) break;
        }
    return true;
}

bool CanvasGroup::InteractableAt(const Node* node) {
    for (const Node* n = node; n; n = n->GetParent())
        if (auto* g = n->GetComponent<CanvasGroup>(); g && g->IsActiveAndEnabled()) {
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) break;
        }
    return true;
}

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t) {
    t.Base<Component>()
        .Property("alpha", &CanvasGroup::GetAlpha, &CanvasGroup::SetAlpha, true)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace engine

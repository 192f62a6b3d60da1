#pragma once
// Fades and gates a UI subtree: alpha multiplies into every graphic below; blocksRaycasts
// false lets pointers through; interactable false disables the widgets below.
#include "engine/core/Component.h"

namespace engine {

class Node;

class CanvasGroup : public Component {
    SPROUT_OBJECT(CanvasGroup, Component)
public:
    float GetAlpha() const { return alpha_; }
    void SetAlpha(float a);
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Combined effect of the groups at and above a node.
    static float AlphaAt(const Node* node);
    static bool BlocksRaycastsAt(const Node* node);
    static bool InteractableAt(const Node* node);

    static void Reflect(TypeBuilder<CanvasGroup>& t);

private:
    float alpha_ = 1;
};

}  // namespace engine

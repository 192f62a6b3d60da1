/*
 * Finds which graphics of one canvas lie under the pointer and turns each into a raycast result.
 * The canvas sits on the same node and is looked up anew by each query, so a missing or disabled
 * canvas gives no hits, no camera and the lowest priorities. Raycast first rejects pointers
 * outside the camera's view, then puts the collected graphics through flags, rectangle, masks and
 * finally the graphic's own hit test.
 */
#include "engine/ui/GraphicRaycaster.h"

#include <climits>

#include "engine/core/Node.h"
#include "engine/input/PointerEventData.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

Canvas* GraphicRaycaster::GetCanvas() const {
    auto* c = GetNode()->GetComponent<Canvas>();
    return c && c->IsActiveAndEnabled() ? c : nullptr;
}

Component* GraphicRaycaster::EventCamera() const {
    Canvas* c = GetCanvas();
    return c ? c->EventCamera() : nullptr;
}

float GraphicRaycaster::EventCameraDepth() const {
    auto* cam = dynamic_cast<Camera*>(EventCamera());
    return cam ? cam->depth : 0.f;
}

// Only an overlay canvas reports its own sorting order; any other reports INT_MIN and so cannot
// outrank an overlay here.
int GraphicRaycaster::SortOrderPriority() const {
    Canvas* c = GetCanvas();
    return c && c->DrawsAsOverlay() ? c->sortingOrder : INT_MIN;
}

int GraphicRaycaster::RenderOrderPriority() const {
    Canvas* c = GetCanvas();
    return c && c->DrawsAsOverlay() ? INT_MAX : INT_MIN;
}

void GraphicRaycaster::Raycast(const PointerEventData& pointer, std::vector<RaycastResult>& out) {
    Canvas* canvas = GetCanvas();
    if (!canvas) return;
    canvas->RootCanvas()->UpdateRect();
    auto* cam = dynamic_cast<Camera*>(canvas->EventCamera());
    // A null camera is a valid case: the view check is skipped and the rectangle tests below
    // receive null.
    if (cam) {
        Vector3 v = cam->ScreenToViewportPoint({pointer.position.x, pointer.position.y, 0});
        if (v.x < 0 || v.y < 0 || v.x > 1 || v.y > 1) return;  // outside the camera's view
    }
    content_.Collect(*canvas);
    const auto& entries = content_.Entries();
    const auto& masks = content_.Masks();
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        Graphic* g = e.graphic;
        if (!g->raycastTarget || !CanvasGroup::BlocksRaycastsAt(g->GetNode())) continue;
        RectTransform* rt = g->GetRectTransform();
        if (!rt || !RectTransformUtility::RectangleContainsScreenPoint(rt, pointer.position, cam)) continue;
        bool clipped = false;
        // One mask rectangle that misses the pointer is enough to drop the graphic. With firstMask
        // 4 and maskCount 2, items 4 and 5 of the mask list are tested.
        for (int m = 0; m < e.maskCount && !clipped; ++m)
            clipped = !RectTransformUtility::RectangleContainsScreenPoint(masks[static_cast<size_t>(e.firstMask + m)], pointer.position, cam);
        if (clipped) continue;
        Vector2 local;
        Vector3 world;
        RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, pointer.position, cam, local);
        RectTransformUtility::ScreenPointToWorldPointInRectangle(rt, pointer.position, cam, world);
        if (!g->HitAt(local)) continue;
        RaycastResult r;
        r.node = Ref<Node>(g->GetNode());
        r.screenPosition = pointer.position;
        r.worldPosition = world;
        r.distance = cam ? Vector3::Distance(cam->GetTransform()->GetPosition(), world) : 0.f;
        r.sortingLayer = canvas->SortingLayerValue();
        r.sortingOrder = canvas->sortingOrder;
        // The depth is the index in the collected list, so skipped graphics leave gaps but the
        // list order is kept.
        r.depth = static_cast<int>(i);
        out.push_back(std::move(r));
    }
}

void GraphicRaycaster::Reflect(TypeBuilder<GraphicRaycaster>& t) { t.Base<Raycaster>(); }

}  // namespace engine

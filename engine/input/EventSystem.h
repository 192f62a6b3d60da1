#pragma once
// Routes pointer input to handler components, in the Input phase of the frame.
//
// Every frame, for the mouse (when no finger touches the screen) or each touch: hit-test with
// every raycaster, sort the hits front to back, then send, in this order,
//   exit / enter    to the nodes the pointer left / reached (each node of the changed part of
//                   the hierarchy, innermost first for exit, outermost last for enter)
//   down            on press, to the first node at or above the hit with a down handler
//   begin drag      once the pressed pointer moved past pixelDragThreshold
//   drag            on every later movement while dragging
//   up, click       on release, to the pressed node (click only when released over it)
//   drop, end drag  on release after a drag
//   exit            when a finger is lifted
// Handlers receive the pointer's data with its position and cameras.
#include <memory>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/input/PointerEventData.h"
#include "engine/input/PointerHandlers.h"

namespace engine {

class Raycaster;

class EventSystem : public Object, public FrameSystem {
    SPROUT_OBJECT(EventSystem, Object)
public:
    EventSystem();
    ~EventSystem() override;
    // The installed event system, or nullptr.
    static EventSystem* Current();
    void Install(World& world);
    void Uninstall(World& world);

    void RunPhase(FramePhase phase) override;

    int pixelDragThreshold = 10;

    // Hit test of one pointer position, front to back.
    void RaycastAll(const PointerEventData& pointer, std::vector<RaycastResult>& out);
    bool IsPointerOverGameObject(int64_t pointerId = -1) const;
    Node* GetCurrentSelected() const { return selected_.Get(); }
    void SetSelectedGameObject(Node* node);
    // The pointer data of a pointer seen this or an earlier frame, or nullptr.
    PointerEventData* GetPointer(int64_t pointerId) const;

    // Helpers for routing (also used by widgets that forward events).
    template <class H>
    static Node* GetEventHandler(Node* node);
    template <class H, class F>
    static int Execute(Node* node, F&& call);
    template <class H, class F>
    static Node* ExecuteHierarchy(Node* node, F&& call) {
        Node* target = GetEventHandler<H>(node);
        if (target) Execute<H>(target, call);
        return target;
    }

    static void Reflect(TypeBuilder<EventSystem>& t);

private:
    PointerEventData& Pointer(int64_t id, bool& created);
    void ProcessMouse();
    void ProcessTouches();
    void ProcessPointer(PointerEventData& p, Vector2 position, bool pressed, bool released, bool isTouch);
    void UpdateHover(PointerEventData& p, Node* current);
    void Press(PointerEventData& p, Node* current);
    void Release(PointerEventData& p, Node* current, bool isTouch);
    void Drag(PointerEventData& p);
    void Raycast(PointerEventData& p);
    static bool CompareResults(const RaycastResult& a, const RaycastResult& b);

    std::vector<std::unique_ptr<PointerEventData>> pointers_;
    std::vector<Raycaster*> raycasters_;  // this frame's copy
    std::vector<RaycastResult> hits_;
    Ref<Node> selected_;
};


template <class H>
Node* EventSystem::GetEventHandler(Node* node) {
    for (Node* n = node; n; n = n->GetParent())
        for (auto& c : n->Components())
            if (c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get())) return n;
    return nullptr;
}

template <class H, class F>
int EventSystem::Execute(Node* node, F&& call) {
    if (!node) return 0;
    // Handlers may add or remove components: collect first, then call those still alive.
    std::vector<Ref<Component>> targets;
    for (auto& c : node->Components())
        if (c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
    int n = 0;
    for (auto& r : targets)
        if (Component* c = r.Get(); c && c->IsActiveAndEnabled()) {
            call(*dynamic_cast<H*>(c));
            ++n;
        }
    return n;
}

}  // namespace engine

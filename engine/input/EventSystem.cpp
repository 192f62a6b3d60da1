/*
 * Turns the input state of the frame into calls on handler components. RunPhase feeds either the
 * touches or the mouse buttons into ProcessPointer, one PointerEventData per finger or button.
 * That data lives in pointers_ across frames, which is how a release finds the node of its press
 * and a drag its starting point. ProcessPointer hit-tests first, then runs hover, press, drag,
 * release and scroll on the front hit. Handlers get the same data object by reference, so what
 * they change in it steers the later steps.
 */
#include "engine/input/EventSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Raycaster.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {
// Not owned. The system installed last is the current one.
EventSystem* g_current = nullptr;
// Seconds between two presses, measured press to press and not from the first one: presses at 1.0,
// 1.2 and 1.4 on one node count 1, 2, 3.
constexpr double kDoubleClickTime = 0.3;

// The nearest node that is an ancestor of (or equal to) both.
Node* CommonRoot(Node* a, Node* b) {
    // Walks up from a and tests each step against the whole chain of b, so the first match is the
    // nearest. A null argument or separate trees give nullptr, which UpdateHover reads as "go up
    // to the top".
    for (Node* x = a; x; x = x->GetParent())
        for (Node* y = b; y; y = y->GetParent())
            if (x == y) return x;
    return nullptr;
}
}  // namespace

EventSystem::EventSystem() {}

EventSystem::~EventSystem() {
    // World holds a plain pointer to the system, so Uninstall has to come before destruction; just
    // the global is cleared here.
    if (g_current == this) g_current = nullptr;
}

EventSystem* EventSystem::Current() { return g_current; }

void EventSystem::Install(World& world) {
    g_current = this;
    world.AddSystem(FramePhase::Input, this);
}

void EventSystem::Uninstall(World& world) {
    world.RemoveSystem(this);
    // A system installed after this one stays current.
    if (g_current == this) g_current = nullptr;
}

// The returned pointer stays good while pointers_ grows, because each entry is its own allocation.
// It ends when ProcessTouches drops the finger.
PointerEventData* EventSystem::GetPointer(int64_t id) const {
    for (auto& p : pointers_)
        if (p->pointerId == id) return p.get();
    return nullptr;
}

// Finds or adds the data for an id. `created` tells the caller that the position is still the
// default and not one from an earlier frame.
PointerEventData& EventSystem::Pointer(int64_t id, bool& created) {
    created = false;
    if (PointerEventData* p = GetPointer(id)) return *p;
    created = true;
    auto p = std::make_unique<PointerEventData>();
    p->pointerId = id;
    pointers_.push_back(std::move(p));
    return *pointers_.back();
}

bool EventSystem::IsPointerOverGameObject(int64_t id) const {
    // Answers from the last hover update and does no new hit test. An id without data counts as
    // not over anything.
    PointerEventData* p = GetPointer(id);
    return p && p->pointerEnter.Get() != nullptr;
}

// Selecting the selected node again sends nothing. While OnDeselect runs, GetCurrentSelected still
// gives the old node; while OnSelect runs, it gives the new one. Null just clears the selection.
void EventSystem::SetSelectedGameObject(Node* node) {
    if (selected_.Get() == node) return;
    if (Node* old = selected_.Get()) Execute<DeselectHandler>(old, [](DeselectHandler& h) { h.OnDeselect(); });
    selected_ = Ref<Node>(node);
    if (node) Execute<SelectHandler>(node, [](SelectHandler& h) { h.OnSelect(); });
}

// True when a lies in front of b. Hits of different raycasters are ranked by camera depth, then by
// the two raycaster priorities; after that the hits' own layers and order decide. A higher
// priority therefore wins even over a nearer hit.
bool EventSystem::CompareResults(const RaycastResult& a, const RaycastResult& b) {
    if (a.module != b.module && a.module && b.module) {
        Component* ca = a.module->EventCamera();
        Component* cb = b.module->EventCamera();
        if (ca && cb && ca != cb && a.module->EventCameraDepth() != b.module->EventCameraDepth())
            return a.module->EventCameraDepth() > b.module->EventCameraDepth();
        if (a.module->SortOrderPriority() != b.module->SortOrderPriority())
            return a.module->SortOrderPriority() > b.module->SortOrderPriority();
        if (a.module->RenderOrderPriority() != b.module->RenderOrderPriority())
            return a.module->RenderOrderPriority() > b.module->RenderOrderPriority();
    }
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    // Depth is compared within one raycaster, since the values of two raycasters share no scale
    // here.
    if (a.module == b.module && a.depth != b.depth) return a.depth > b.depth;
    if (a.distance != b.distance) return a.distance < b.distance;
    // Last resort: the order in which the raycaster reported its hits.
    return a.index < b.index;
}

void EventSystem::RaycastAll(const PointerEventData& pointer, std::vector<RaycastResult>& out) {
    out.clear();
    // A raycaster may disable itself (or others) while testing: work on a copy.
    raycasters_ = Raycaster::All();
    for (Raycaster* r : raycasters_) {
        // Read again on each pass, because an earlier Raycast may have removed a later raycaster.
        // The pointer is looked up in the live list before it is dereferenced.
        const auto& live = Raycaster::All();
        if (std::find(live.begin(), live.end(), r) == live.end() || !r->IsActiveAndEnabled()) continue;
        // Marks where this raycaster's hits begin. With 3 hits already in the list and 2 added,
        // the new ones get index 0 and 1.
        size_t first = out.size();
        r->Raycast(pointer, out);
        for (size_t i = first; i < out.size(); ++i) {
            out[i].module = r;
            out[i].index = static_cast<int>(i - first);
        }
    }
    // Stable, so hits that tie in everything keep the order of the raycasters.
    std::stable_sort(out.begin(), out.end(), CompareResults);
}

void EventSystem::Raycast(PointerEventData& p) {
    RaycastAll(p, hits_);
    // Without a hit, a default result replaces the one of the last frame.
    p.pointerCurrentRaycast = hits_.empty() ? RaycastResult{} : hits_.front();
}

void EventSystem::RunPhase(FramePhase phase) {
    if (phase != FramePhase::Input) return;
    // Mouse and touch exclude each other within a frame: while touches exist, the mouse pointers
    // keep their last state.
    if (Input::TouchCount() > 0) ProcessTouches();
    else ProcessMouse();
    // Comes after the pointers, so a node selected by this frame's press already gets its update
    // now. A selected node that went inactive is dropped instead.
    if (Node* sel = selected_.Get()) {
        if (!sel->GetActiveInHierarchy()) SetSelectedGameObject(nullptr);
        else Execute<UpdateSelectedHandler>(sel, [](UpdateSelectedHandler& h) { h.OnUpdateSelected(); });
    }
}

void EventSystem::ProcessMouse() {
    InputState& s = Input::State();
    for (int b = 0; b < 3; ++b) {
        // The left button's pointer also tracks hovering; the others only exist once used.
        if (b > 0 && !s.MouseHeld(b) && !s.MouseUp(b) && !GetPointer(-1 - b)) continue;
        bool created;
        // Buttons 0, 1 and 2 map to the ids -1, -2 and -3, which keeps them apart from the
        // fingers, whose ids are taken as zero or more.
        PointerEventData& p = Pointer(-1 - b, created);
        p.button = static_cast<PointerButton>(b);
        p.scrollDelta = b == 0 ? s.ScrollDelta() : Vector2{};
        ProcessPointer(p, s.MousePosition(), s.MouseDown(b), s.MouseUp(b), false);
    }
}

void EventSystem::ProcessTouches() {
    for (const Touch& t : Input::State().Touches()) {
        bool created;
        PointerEventData& p = Pointer(t.fingerId, created);
        // Fingers act as the left button, which gives them hovering as well.
        p.button = PointerButton::Left;
        bool pressed = t.phase == TouchPhase::Began;
        bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        // A finger first seen without its Began phase starts at its own position; otherwise its
        // first delta would be a jump from the default position.
        if (created && !pressed) p.position = t.position;
        ProcessPointer(p, t.position, pressed, released, true);
    }
    // Pointers of fingers that are gone are forgotten (the mouse pointers stay).
    std::erase_if(pointers_, [](const std::unique_ptr<PointerEventData>& p) {
        if (p->pointerId < 0) return false;
        for (const Touch& t : Input::State().Touches())
            if (t.fingerId == p->pointerId) return false;
        // The sweep runs just in frames with touches, so the data of the last finger can stay
        // until the next one.
        return true;
    });
}

void EventSystem::ProcessPointer(PointerEventData& p, Vector2 position, bool pressed, bool released, bool isTouch) {
    p.Reset();
    // Has to be taken before the position is overwritten: from (100, 50) to (103, 54) gives (3,
    // 4). A press starts with no movement.
    p.delta = pressed ? Vector2{} : position - p.position;
    p.position = position;
    Raycast(p);
    Node* current = p.pointerCurrentRaycast.node.Get();

    // Hovering follows the left mouse button and every finger.
    if (p.button == PointerButton::Left) UpdateHover(p, current);
    if (pressed) Press(p, current);
    // The frame of the press sends no drag. A press and a release in one frame both run, in that
    // order, so a quick click is not lost.
    if (!pressed && p.IsPointerMoving()) Drag(p);
    if (released) Release(p, current, isTouch);
    if (p.button == PointerButton::Left && p.scrollDelta.SqrMagnitude() > 0 && current) {
        ExecuteHierarchy<ScrollHandler>(current, [&](ScrollHandler& h) { h.OnScroll(p); });
    }
}

// Sends the exits and enters between the last hovered node and the new one. Moving from one child
// of a panel to its sibling makes the panel the common root: one child exits, the other enters,
// and the panel hears nothing. Moving from a parent to its child sends just the enter.
void EventSystem::UpdateHover(PointerEventData& p, Node* current) {
    Node* old = p.pointerEnter.Get();
    // Also taken when the entered node no longer exists: the surviving nodes in `hovered` still
    // get their exit, then the new chain is entered from the top.
    if (!current || !old) {
        // Leaving everything: every hovered node hears the exit, innermost first.
        for (auto it = p.hovered.rbegin(); it != p.hovered.rend(); ++it)
            if (Node* n = it->Get()) Execute<PointerExitHandler>(n, [&](PointerExitHandler& h) { h.OnPointerExit(p); });
        p.hovered.clear();
        p.pointerEnter.Reset();
        if (!current) return;
        old = nullptr;
    }
    if (old == current) return;
    Node* root = CommonRoot(old, current);
    if (old) {
        for (Node* n = old; n && n != root; n = n->GetParent()) {
            Execute<PointerExitHandler>(n, [&](PointerExitHandler& h) { h.OnPointerExit(p); });
            // Drops references to nodes that are gone along the way.
            std::erase_if(p.hovered, [&](const Ref<Node>& r) { return r.Get() == n || !r.Get(); });
        }
    }
    // Set between the two halves, so exit handlers still see the old node and enter handlers the
    // new one.
    p.pointerEnter = Ref<Node>(current);
    // Enter: from the outermost new node down to the hit.
    std::vector<Node*> chain;
    for (Node* n = current; n && n != root; n = n->GetParent()) chain.push_back(n);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        Node* n = *it;
        Execute<PointerEnterHandler>(n, [&](PointerEnterHandler& h) { h.OnPointerEnter(p); });
        // Appended outermost first; the reverse walk above relies on that to exit innermost first.
        p.hovered.emplace_back(n);
    }
}

void EventSystem::Press(PointerEventData& p, Node* current) {
    p.eligibleForClick = true;
    p.delta = {};
    p.dragging = false;
    // Back to true at each press. A handler such as OnInitializePotentialDrag can clear it to let
    // the drag begin without the threshold.
    p.useDragThreshold = true;
    p.pressPosition = p.position;
    p.pointerPressRaycast = p.pointerCurrentRaycast;

    // Pressing somewhere else drops the selection.
    if (selected_.Get() && GetEventHandler<SelectHandler>(current) != selected_.Get()) SetSelectedGameObject(nullptr);

    // OnPointerDown runs before the click count and pointerPress are updated, so it sees their
    // earlier values.
    Node* pressed = ExecuteHierarchy<PointerDownHandler>(current, [&](PointerDownHandler& h) { h.OnPointerDown(p); });
    // With no down handler, the nearest click handler counts as pressed, so a node that handles
    // clicks alone still gets its click.
    if (!pressed) pressed = GetEventHandler<PointerClickHandler>(current);
    double now = Time::unscaledTime();
    if (pressed && pressed == p.lastPress.Get() && now - p.clickTime < kDoubleClickTime) ++p.clickCount;
    else p.clickCount = 1;
    p.clickTime = now;
    p.pointerPress = Ref<Node>(pressed);
    // Survives the release, unlike pointerPress; the next press compares against it to count a
    // double click.
    p.lastPress = Ref<Node>(pressed);
    p.rawPointerPress = Ref<Node>(current);

    // The drag target is fixed at the press and does not follow the hit while the pointer moves.
    p.pointerDrag = Ref<Node>(GetEventHandler<DragHandler>(current));
    if (Node* d = p.pointerDrag.Get())
        Execute<InitializePotentialDragHandler>(d, [&](InitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(p); });
}

void EventSystem::Drag(PointerEventData& p) {
    Node* drag = p.pointerDrag.Get();
    if (!drag) return;
    if (!p.dragging) {
        // Squared distance from the press point, not from the last frame. With a threshold of 10,
        // a move of (6, 7) gives 85 and waits, while (6, 8) gives 100 and begins the drag.
        float threshold = static_cast<float>(pixelDragThreshold);
        if (p.useDragThreshold && (p.position - p.pressPosition).SqrMagnitude() < threshold * threshold) return;
        Execute<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.OnBeginDrag(p); });
        p.dragging = true;
    }
    // A drag taken over by another node cancels the press of the first.
    if (Node* press = p.pointerPress.Get(); press && press != drag) {
        // The press ends here with an up and no click, and Release then finds no pressed node to
        // send a second up to. When one node handles both press and drag, its click stays
        // possible.
        Execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(p); });
        p.eligibleForClick = false;
        p.pointerPress.Reset();
        p.rawPointerPress.Reset();
    }
    // Read again, since the handlers above may have changed the target. The first drag follows its
    // begin in the same frame.
    if (Node* d = p.pointerDrag.Get()) Execute<DragHandler>(d, [&](DragHandler& h) { h.OnDrag(p); });
}

void EventSystem::Release(PointerEventData& p, Node* current, bool isTouch) {
    if (Node* press = p.pointerPress.Get()) {
        Execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(p); });
        // Looked up from the node under the pointer now, so releasing over a child of the pressed
        // node still clicks it. OnPointerUp has already run and may have cleared eligibleForClick.
        Node* clickTarget = GetEventHandler<PointerClickHandler>(current);
        if (p.eligibleForClick && clickTarget == press)
            Execute<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.OnPointerClick(p); });
    }
    // Decided before the drop, so that OnDrop and OnEndDrag go by the same answer unless the
    // target disappears in between.
    bool wasDragging = p.dragging && p.pointerDrag.Get();
    if (wasDragging && current) ExecuteHierarchy<DropHandler>(current, [&](DropHandler& h) { h.OnDrop(p); });
    p.eligibleForClick = false;
    p.pointerPress.Reset();
    p.rawPointerPress.Reset();
    // OnEndDrag still sees `dragging` set, but the press is already cleared.
    if (wasDragging)
        if (Node* d = p.pointerDrag.Get()) Execute<EndDragHandler>(d, [&](EndDragHandler& h) { h.OnEndDrag(p); });
    p.dragging = false;
    p.pointerDrag.Reset();
    // A lifted finger hovers over nothing, while the mouse stays where it is.
    if (isTouch) UpdateHover(p, nullptr);
}

Component* PointerEventData::enterEventCamera() const {
    return pointerCurrentRaycast.module ? pointerCurrentRaycast.module->EventCamera() : nullptr;
}

// Can differ from the enter camera once the pointer has moved onto the hit of another raycaster.
Component* PointerEventData::pressEventCamera() const {
    return pointerPressRaycast.module ? pointerPressRaycast.module->EventCamera() : nullptr;
}

void PointerEventData::Reflect(TypeBuilder<PointerEventData>& t) {
    // Node references are exposed as properties that unwrap them, so scripts get the node itself.
    t.Base<Object>()
        .Field("pointerId", &PointerEventData::pointerId, "", false)
        .Field("position", &PointerEventData::position, "", false)
        .Field("delta", &PointerEventData::delta, "", false)
        .Field("pressPosition", &PointerEventData::pressPosition, "", false)
        .Field("scrollDelta", &PointerEventData::scrollDelta, "", false)
        .Field("clickCount", &PointerEventData::clickCount, "", false)
        .Field("clickTime", &PointerEventData::clickTime, "", false)
        .Field("eligibleForClick", &PointerEventData::eligibleForClick, "", false)
        .Field("dragging", &PointerEventData::dragging, "", false)
        .Field("useDragThreshold", &PointerEventData::useDragThreshold, "", false)
        .Property("button", [](PointerEventData* e) { return static_cast<int>(e->button); })
        .Property("pointerEnter", [](PointerEventData* e) { return e->pointerEnter.Get(); })
        .Property("pointerPress", [](PointerEventData* e) { return e->pointerPress.Get(); })
        .Property("rawPointerPress", [](PointerEventData* e) { return e->rawPointerPress.Get(); })
        .Property("pointerDrag", [](PointerEventData* e) { return e->pointerDrag.Get(); })
        .Property("pointerCurrentRaycastNode", [](PointerEventData* e) { return e->pointerCurrentRaycast.node.Get(); })
        .Property("worldPosition", [](PointerEventData* e) { return e->pointerCurrentRaycast.worldPosition; })
        .Property("enterEventCamera", &PointerEventData::enterEventCamera)
        .Property("pressEventCamera", &PointerEventData::pressEventCamera)
        .Method("Use", &PointerEventData::Use);
}

void EventSystem::Reflect(TypeBuilder<EventSystem>& t) {
    // The selection is registered for reading alone; scripts change it through the method, which
    // sends the select and deselect events.
    t.Base<Object>()
        .Field("pixelDragThreshold", &EventSystem::pixelDragThreshold, "", false)
        .StaticProperty("current", [] { return Current(); })
        .Property("currentSelectedGameObject", &EventSystem::GetCurrentSelected)
        .Method("SetSelectedGameObject", &EventSystem::SetSelectedGameObject)
        .Method("IsPointerOverGameObject", [](EventSystem* e, int64_t id) { return e->IsPointerOverGameObject(id); }, Optional{1});
}

}  // namespace engine

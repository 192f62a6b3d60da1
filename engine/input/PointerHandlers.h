#pragma once
// Handler interfaces of pointer events. A component that implements one receives that event
// when the event system routes it to the component's node (see docs/ui-events.md).
namespace engine {

class PointerEventData;

struct PointerEnterHandler { virtual void OnPointerEnter(PointerEventData& e) = 0; virtual ~PointerEnterHandler() = default; };
struct PointerExitHandler { virtual void OnPointerExit(PointerEventData& e) = 0; virtual ~PointerExitHandler() = default; };
struct PointerDownHandler { virtual void OnPointerDown(PointerEventData& e) = 0; virtual ~PointerDownHandler() = default; };
struct PointerUpHandler { virtual void OnPointerUp(PointerEventData& e) = 0; virtual ~PointerUpHandler() = default; };
struct PointerClickHandler { virtual void OnPointerClick(PointerEventData& e) = 0; virtual ~PointerClickHandler() = default; };
struct InitializePotentialDragHandler { virtual void OnInitializePotentialDrag(PointerEventData& e) = 0; virtual ~InitializePotentialDragHandler() = default; };
struct BeginDragHandler { virtual void OnBeginDrag(PointerEventData& e) = 0; virtual ~BeginDragHandler() = default; };
struct DragHandler { virtual void OnDrag(PointerEventData& e) = 0; virtual ~DragHandler() = default; };
struct EndDragHandler { virtual void OnEndDrag(PointerEventData& e) = 0; virtual ~EndDragHandler() = default; };
struct DropHandler { virtual void OnDrop(PointerEventData& e) = 0; virtual ~DropHandler() = default; };
struct ScrollHandler { virtual void OnScroll(PointerEventData& e) = 0; virtual ~ScrollHandler() = default; };
// Selection: the focused node gets UpdateSelected every frame (text fields read typing there).
struct SelectHandler { virtual void OnSelect() = 0; virtual ~SelectHandler() = default; };
struct DeselectHandler { virtual void OnDeselect() = 0; virtual ~DeselectHandler() = default; };
struct UpdateSelectedHandler { virtual void OnUpdateSelected() = 0; virtual ~UpdateSelectedHandler() = default; };

}  // namespace engine

/*
 * Passes a press on the collider to one replaceable callback.
 */
#include "levels/CloseSub.h"

#include "engine/reflect/TypeBuilder.h"

void CloseSub::OnMouseDown(const engine::ColliderPointer&) {
    // Calls a copy, so the callback may replace m_wasClicked while it runs.
    if (auto cb = m_wasClicked) cb();
}

void CloseSub::Reflect(engine::TypeBuilder<CloseSub>& t) {
    t.Base<engine::Component>().Method("SetClickCB", &CloseSub::SetClickCB);
}

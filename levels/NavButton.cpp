/*
 * Turns a release into Act only after an earlier press has set pressed_, and clears the flag first
 * so that one press acts once.
 */
#include "levels/NavButton.h"

#include "engine/core/Node.h"
#include "engine//reflect/TypeBuilder.h"

void NavButton::OnMouseUp(const engine::ColliderPointer&) {
    if (!pressed_) return;
    pressed_ = false;
    Act();
}

void NavButton::Reflect(engine::TypeBuilder<NavButton>& t) { t.Base<engine::Component>().Method("Act", &NavButton::Act); }

/*
 * Switches a list of sprite renderers by index and sets their mask interaction as a group. Empty
 * entries are dropped at start and skipped later.
 */
#include "drawing/SSTexDraw.h"

#include <algorithm>

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/SpriteRenderer.h"

void SSTexDraw::OnStart() {
    // Removal closes the gaps, so indexes for ShowSprite count the remaining sprites: with A,
    // empty, B in the list, B moves from index 2 to 1.
    spriteList.erase(std::remove_if(spriteList.begin(), spriteList.end(), [](const auto& s) { return !s.Get(); }), spriteList.end());
}

// An index outside the list, such as -1, matches no sprite and so hides them all.
void SSTexDraw::ShowSprite(int idx) {
    for (size_t i = 0; i < spriteList.size(); ++i)
        if (auto* s = spriteList[i].Get()) s->SetEnabled(static_cast<int>(i) == idx);
}

void SSTexDraw::Hide() {
    for (auto& s : spriteList)
        if (s) s->SetEnabled(false);
}

void SSTexDraw::EnableMask() {
    for (auto& s : spriteList)
        if (s) s->maskInteraction = engine::MaskInteraction::VisibleInsideMask;
}

void SSTexDraw::DisableMask() {
    for (auto& s : spriteList)
        if (s) s->maskInteraction = engine::MaskInteraction::None;
}

void SSTexDraw::Reflect(engine::TypeBuilder<SSTexDraw>& t) {
    t.Base<engine::Component>()
        .Field("spriteList", &SSTexDraw::spriteList)
        .Method("ShowSprite", &SSTexDraw::ShowSprite)
        .Method("Hide", &SSTexDraw::Hide)
        .Method("EnableMask", &SSTexDraw::EnableMask)
        .Method("DisableMask", &SSTexDraw::DisableMask);
}

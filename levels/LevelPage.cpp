/*
 * Fits three columns and two rows of grid cells to the screen.
 */
#include "levels/LevelPage.h"

#include "engine/core/Node.h"
#include "engine/platform/Platform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/GridLayoutGroup.h"

// The divisions drop remainders before scaling: 1334 x 750 gives 444 and 375, times 1.44, so
// 639.36 x 540. The height check prevents a division by zero.
engine::Vector2 LevelPage::CellSize(int w, int h) {
    if (h <= 0) return {};
    float k = 1080.f / static_cast<float>(h);
    return engine::Vector2(static_cast<float>(w / 3) * k, static_cast<float>(h / 2) * k);
}

void LevelPage::Layout() {
    auto* grid = GetNode()->GetComponent<engine::GridLayoutGroup>();
    if (!grid) return;
    auto& p = engine::Platform::Get();
    grid->cellSize = CellSize(p.ScreenWidth(), p.ScreenHeight());
}

void LevelPage::Reflect(engine::TypeBuilder<LevelPage>& t) { t.Base<engine::Component>().Method("Layout", &LevelPage::Layout); }

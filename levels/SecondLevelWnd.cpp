/*
 * Converts the screen size from pixels to canvas units and hands the three buttons their sizes.
 */
#include "levels/SecondLevelWnd.h"

#include "engine/platform/Platform.h"
#include "engine/reflect/TypeBuilder.h"

void SecondLevelWnd::Layout() {
    auto& p = engine::Platform::Get();
    int w = p.ScreenWidth(), h = p.ScreenHeight();
    // A height of zero would make the division for k fail.
    if (h <= 0) return;
    float k = 1080.f / static_cast<float>(h);
    // The halves are whole pixels: a 1281 x 721 screen gives 640 and 360 before scaling. The left
    // button takes twice the halved height, 720, so it is exactly as tall as the two right ones
    // together.
    engine::Vector2 half(static_cast<float>(w / 2) * k, static_cast<float>(h / 2) * k);
    if (auto* b = BtnLeft.Get()) b->SetSizeDelta(engine::Vector2(half.x, static_cast<float>(2 * (h / 2)) * k));
    if (auto* b = BtnRightUp.Get()) b->SetSizeDelta(half);
    if (auto* b = BtnRightDown.Get()) b->SetSizeDelta(half);
}

void SecondLevelWnd::Reflect(engine::TypeBuilder<SecondLevelWnd>& t) {
    t.Base<engine::Component>()
        .Field("BtnLeft", &SecondLevelWnd::BtnLeft, "Left button, full height")
        .Field("BtnRightUp", &SecondLevelWnd::BtnRightUp, "Upper right button")
        .Field("BtnRightDown", &SecondLevelWnd::BtnRightDown, "Lower right button")
        .Method("Layout", &SecondLevelWnd::Layout);
}

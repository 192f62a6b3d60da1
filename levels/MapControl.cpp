/*
 * Applies the configured content size, masks and scroll position at start; without a scroll view
 * it logs an error and applies none of them. Later reads go to the live scroll bar.
 */
#include "levels/MapControl.h"

#include "engine/core/Node.h"
#include "engine//core/Log.h"
#include "engine/reflect/TypeBuilder.h"

void MapControl::OnStart() {
    if (!scroll.Get()) {
        engine::Log::Error("MapControl on '" + GetNode()->GetName() + "' needs a ScrollRect (scroll view) component");
        return;
    }
    // The width is set before the bar's value, so that the value is applied to content of its
    // final size.
    if (auto* c = contont.Get()) c->SetSizeDelta(engine::Vector2(static_cast<float>(openValue), 1540));
    for (auto& m : masks)
        if (auto* n = m.Get()) n->SetActive(!isOpen);
    scrollbar = engine::Ref<engine::Scrollbar>(scroll->GetHorizontalScrollbar());
    if (auto* bar = scrollbar.Get()) bar->SetValue(barValue);
}

// Follows the player's scrolling once a bar is known. Before OnStart, or without a horizontal bar,
// it returns barValue, the field SetMapValue writes.
float MapControl::GetMapValue() const {
    auto* bar = scrollbar.Get();
    return bar ? bar->GetValue() : barValue;
}

void MapControl::Reflect(engine::TypeBuilder<MapControl>& t) {
    t.Base<engine::Component>()
        .Field("scroll", &MapControl::scroll, "The map's scroll view")
        .Field("isOpen", &MapControl::isOpen, "Whether the closed parts are open (masks hidden)")
        .Field("contont", &MapControl::contont, "The map content")
        .Field("masks", &MapControl::masks, "Masks over closed parts")
        .Field("openValue", &MapControl::openValue, "Content width")
        .Field("scrollbar", &MapControl::scrollbar, "Horizontal scroll bar", false)
        .Field("barValue", &MapControl::barValue, "Scroll value at the start")
        .Method("GetMapValue", &MapControl::GetMapValue)
        .Method("SetMapValue", &MapControl::SetMapValue);
}

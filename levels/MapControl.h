#pragma once
// Set-up of a horizontally scrolled map when it first runs: the content's size, the masks over
// closed parts, and the scroll bar's start value.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"

class MapControl : public engine::Component {
    SPROUT_OBJECT(MapControl, engine::Component)
public:
    engine::Ref<engine::ScrollRect> scroll;
    bool isOpen = false;
    engine::Ref<engine::RectTransform> contont;
    std::vector<engine::Ref<engine::Node>> masks;
    int openValue = 0;
    engine::Ref<engine::Scrollbar> scrollbar;
    float barValue = 0;

    float GetMapValue() const;
    void SetMapValue(float v) { barValue = v; }

    static void Reflect(engine::TypeBuilder<MapControl>& t);

protected:
    void OnStart() override;
};

#pragma once
// A three-button page sized to the screen when it first runs: a left button of half the width
// and the full height, two right buttons of half the width and half the height each (units of
// a canvas whose reference height is 1080).
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

class SecondLevelWnd : public engine::Component {
    SPROUT_OBJECT(SecondLevelWnd, engine::Component)
public:
    engine::Ref<engine::RectTransform> BtnLeft, BtnRightUp, BtnRightDown;
    void Layout();
    static void Reflect(engine::TypeBuilder<SecondLevelWnd>& t);

protected:
    void OnStart() override { Layout(); }
};

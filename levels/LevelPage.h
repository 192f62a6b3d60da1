#pragma once
// A grid page of level buttons sized to the screen when it first runs: cells of a third of the
// width and half the height, in units of a canvas whose reference height is 1080.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class LevelPage : public engine::Component {
    SPROUT_OBJECT(LevelPage, engine::Component)
public:
    void Layout();
    // The cell size for a screen of w x h pixels (integer divisions as the layout does).
    static engine::Vector2 CellSize(int w, int h);
    static void Reflect(engine::TypeBuilder<LevelPage>& t);

protected:
    void OnStart() override { Layout(); }
};

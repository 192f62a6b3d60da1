#pragma once
// A field of tiles (the node's children) that follows the scene camera: a tile the camera has
// left more than one tile size behind jumps two tile sizes ahead.
#include <vector>

#include "engine/core/Component.h"
#include "minigames/MapCell.h"

struct EvtParam;

class DynamicMap : public engine::Component {
    SPROUT_OBJECT(DynamicMap, engine::Component)
public:
    std::vector<MapCell> mapcells;

    void OnMove();
    void OnMoveEvt(EvtParam& param) { OnMove(); }
    static void Reflect(engine::TypeBuilder<DynamicMap>& t);

protected:
    void OnCreate() override;
    void OnTick() override { OnMove(); }
    void OnDisable() override;
    void OnDestroy() override;
};

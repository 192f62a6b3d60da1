#pragma once
// A node of a maze graph: its four neighbours and its visited mark.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SpriteRenderer;
}

class MazeWayPoint : public engine::Component {
    SPROUT_OBJECT(MazeWayPoint, engine::Component)
public:
    engine::Ref<MazeWayPoint> leftPoint;
    engine::Ref<MazeWayPoint> rightPoint;
    engine::Ref<MazeWayPoint> upPoint;
    engine::Ref<MazeWayPoint> downPoint;
    engine::Ref<engine::SpriteRenderer> sprite;

    // The neighbour toward the offset (x, y): vertical first when |x| <= |y|, else horizontal.
    MazeWayPoint* GetPoint(float x, float y) const;
    void ShowSprite();
    void ClearRelations();
    static void Reflect(engine::TypeBuilder<MazeWayPoint>& t);

protected:
    void OnStart() override;
};

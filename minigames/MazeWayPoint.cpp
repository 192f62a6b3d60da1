/*
 * Links a maze point to up to four neighbours and answers which one lies toward an offset. Its
 * mark is hidden at start and appears when ShowSprite is called.
 */
#include "minigames/MazeWayPoint.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/SpriteRenderer.h"

void MazeWayPoint::OnStart() {
    if (!sprite) sprite = GetNode()->GetComponent<engine::SpriteRenderer>();
    if (sprite) sprite->SetEnabled(false);
}

MazeWayPoint* MazeWayPoint::GetPoint(float x, float y) const {
    // A mostly vertical offset falls through to the sides when that neighbour is missing: (1, 2)
    // without upPoint gives rightPoint. The reverse does not hold, so (2, 1) without rightPoint
    // gives null.
    if (std::fabs(x) <= std::fabs(y)) {
        if (y > 0 && upPoint) return upPoint.Get();
        if (y < 0 && downPoint) return downPoint.Get();
    }
    if (x > 0 && rightPoint) return rightPoint.Get();
    if (x < 0 && leftPoint) return leftPoint.Get();
    return nullptr;
}

void MazeWayPoint::ShowSprite() {
    if (sprite) sprite->SetEnabled(true);
}

// Clears this point's links only; neighbours that refer to it keep theirs.
void MazeWayPoint::ClearRelations() {
    leftPoint = nullptr;
    rightPoint = nullptr;
    upPoint = nullptr;
    downPoint = nullptr;
}

void MazeWayPoint::Reflect(engine::TypeBuilder<MazeWayPoint>& t) {
    using M = MazeWayPoint;
    t.Base<engine::Component>()
        .Field("leftPoint", &M::leftPoint, "")
        .Field("rightPoint", &M::rightPoint, "")
        .Field("upPoint", &M::upPoint, "")
        .Field("downPoint", &M::downPoint, "")
        .Field("sprite", &M::sprite, "the visited mark (hidden at start)")
        .Method("GetPoint", &M::GetPoint)
        .Method("ShowSprite", &M::ShowSprite)
        .Method("ClearRelations", &M::ClearRelations);
}

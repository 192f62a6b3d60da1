/*
 * Keeps a small set of ground tiles under a moving camera by reusing them along an unbounded row
 * of slots. Each tick passes the camera's x to CamPos, which works out the slot, picks the tile
 * for it by wrapping the slot number, and has Place move that one tile.
 */
#include "minigames/RoadCreator.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"

void RoadCreator::OnTick() {
    if (!working) return;
    if (engine::Transform* cam = m_cam.Get()) CamPos(cam->GetPosition().x);
}

void RoadCreator::Place(int index, int slot) {
    engine::Transform* tile = loop[static_cast<size_t>(index)].Get();
    // A null tile is skipped, but CamPos has already updated n and nn by then.
    if (tile) tile->SetPosition(engine::Vector3(startPos + length * static_cast<float>(slot), y, 0));
}

void RoadCreator::CamPos(float pos) {
    const int count = static_cast<int>(loop.size());
    if (count == 0 || !(length > 0) || !std::isfinite(length) || !std::isfinite(pos) || !std::isfinite(startPos)) {
        if (!warned_) engine::Log::Error("RoadCreator: needs ground tiles and a positive tile length");
        warned_ = true;
        return;
    }
    const double slots = std::floor((static_cast<double>(pos) - startPos) / length);
    // Keeps the cast to int defined and leaves room for a + 1 below.
    if (slots < -2e9 || slots > 2e9) return;  // beyond any road a slot number can name
    const int a = static_cast<int>(slots);
    n = a;
    // The % of a negative slot is negative or zero, hence the added count: with 3 tiles, slot -1
    // gives -1 + 3 = 2.
    nn = ((a % count) + count) % count;
    const float tileStart = startPos + length * static_cast<float>(a);
    // The right half of a slot places that slot's tile, the left half the next one. With startPos
    // 0, length 10 and 3 tiles, pos 37 puts tile 0 at 30, and pos 32 puts tile 1 at 40.
    if (pos - tileStart > length * 0.5f) {
        xMin = tileStart;
        Place(nn, a);
    } else {
        n = a + 1;
        nn = nn + 1 >= count ? 0 : nn + 1;
        xMax = startPos + length * static_cast<float>(a + 1);
        Place(nn, a + 1);
    }
}

void RoadCreator::Reflect(engine::TypeBuilder<RoadCreator>& t) {
    using R = RoadCreator;
    t.Base<engine::Component>()
        .Field("loop", &R::loop, "ground tiles")
        .Field("length", &R::length, "tile length")
        .Field("startPos", &R::startPos, "x of tile 0")
        .Field("y", &R::y, "tile height")
        .Field("xMax", &R::xMax, "informational")
        .Field("xMin", &R::xMin, "informational")
        .Field("working", &R::working, "tiles follow the camera")
        .Field("m_cam", &R::m_cam, "camera node")
        .Field("n", &R::n, "current tile number")
        .Field("nn", &R::nn, "current tile index in loop")
        .Method("SetCamera", &R::SetCamera)
        .Method("CamPos", &R::CamPos)
        .Method("GetCurrntN", &R::GetCurrntN)
        .Method("GetCurrentIndex", &R::GetCurrentIndex);
}

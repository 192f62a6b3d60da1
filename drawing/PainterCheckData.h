#pragma once
// Check data of the coverage checkers: the points (in the painter node's local units) that the
// pen must pass near, sampled on a grid of `gridSize` texture pixels. ScribbleCheckData is the
// same record for the boards' painter.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class PainterCheckData : public engine::Object {
    SPROUT_OBJECT(PainterCheckData, engine::Object)
public:
    bool twoDOrThreeD = true;
    engine::Vector2 gridSize;
    std::vector<engine::Vector2> checkPoints;
    static void Reflect(engine::TypeBuilder<PainterCheckData>& t);
};

class ScribbleCheckData : public engine::Object {
    SPROUT_OBJECT(ScribbleCheckData, engine::Object)
public:
    engine::Vector2 gridSize;
    std::vector<engine::Vector2> checkPoints;
    static void Reflect(engine::TypeBuilder<ScribbleCheckData>& t);
};

/*
 * Registers the fields of both check data records by name, each with a static "New" that creates
 * an empty record and passes it to RuntimeResources::Keep.
 */
#include "drawing/PainterCheckData.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/RuntimeResources.h"

void PainterCheckData::Reflect(engine::TypeBuilder<PainterCheckData>& t) {
    t.Base<engine::Object>()
        .Field("twoDOrThreeD", &PainterCheckData::twoDOrThreeD, "informational")
        .Field("gridSize", &PainterCheckData::gridSize, "sampling steps in texture pixels")
        .Field("checkPoints", &PainterCheckData::checkPoints, "points in the painter node's local units")
        .StaticMethod("New", [] { return engine::RuntimeResources::Keep(std::make_shared<PainterCheckData>()); });
}

// The two records share no base beyond Object, so a field added to one must be declared and
// registered separately in the other.
void ScribbleCheckData::Reflect(engine::TypeBuilder<ScribbleCheckData>& t) {
    t.Base<engine::Object>()
        .Field("gridSize", &ScribbleCheckData::gridSize, "sampling steps in texture pixels")
        .Field("checkPoints", &ScribbleCheckData::checkPoints, "points in the painter node's local units")
        .StaticMethod("New", [] { return engine::RuntimeResources::Keep(std::make_shared<ScribbleCheckData>()); });
}

/*
 * Publishes the chosen level and step to reflection under their field names.
 */
#include "levels/LevelInfo.h"

#include "engine/reflect/TypeBuilder.h"

void LevelInfo::Reflect(engine::TypeBuilder<LevelInfo>& t) {
    t.Base<engine::Object>()
        .Field("level", &LevelInfo::level, "Chosen level")
        .Field("step", &LevelInfo::step, "Chosen step of the level");
}

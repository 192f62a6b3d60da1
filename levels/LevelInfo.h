#pragma once
// The payload of "EvtChooseLevel": the chosen level and step.
#include "engine/core/Object.h"
#include "engine/reflect/TypeBuilder.h"

class LevelInfo : public engine::Object {
    SPROUT_OBJECT(LevelInfo, engine::Object)
public:
    int level = 0;
    int step = 0;
    static void Reflect(engine::TypeBuilder<LevelInfo>& t);
};

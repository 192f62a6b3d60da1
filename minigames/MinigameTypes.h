#pragma once
// Registers the mini-game components and their facade entries.
#include "engine/reflect/TypeRegistry.h"

void RegisterMinigameTypes(engine::TypeRegistry& r);

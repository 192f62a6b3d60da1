#pragma once
// Registers the drawing layer's components and its facade entries.
#include "engine/reflect/TypeRegistry.h"

void RegisterDrawingTypes(engine::TypeRegistry& r);

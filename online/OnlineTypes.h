#pragma once
// Registers the online classes and connects the statistics service to the lower layers.
#include "engine/reflect/TypeRegistry.h"

void RegisterOnlineTypes(engine::TypeRegistry& r);

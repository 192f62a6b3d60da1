#pragma once
// Registers the platform and utility classes that scripts reach.
#include "engine/reflect/TypeRegistry.h"

void RegisterPlatformTypes(engine::TypeRegistry& r);

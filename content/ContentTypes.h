#pragma once
// Registers the content classes that scripts reach.
#include "engine/reflect/TypeRegistry.h"

void RegisterContentTypes(engine::TypeRegistry& r);

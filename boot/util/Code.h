#pragma once
// The version number of the shell's code, readable by scripts.
#include "engine/reflect/TypeRegistry.h"

class Code {
public:
    static inline int CodeVersion = 20;
    static void Register(engine::TypeRegistry& r);
};

#pragma once
// The declared members of the value types, in the same reflected form as classes, so their
// methods go through the same dispatch, overload resolution and argument messages:
// - Statics(type): the class table (Vector3.New, Vector3.zero, Vector3.Lerp, ...);
// - Methods(type): methods called on a value (v:Clone(), r:Contains(p)), declared as static
//   functions whose first parameter is the value itself (copied).
// Built once per process; shared by every environment.
#include "engine/lua/LuaRuntime.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

class LuaValueTypeMembers {
public:
    static const TypeInfo& Statics(LuaValueType type);
    static const TypeInfo& Methods(LuaValueType type);
};

}  // namespace engine

#pragma once
// How LuaCall reads the node arguments that scripts pass: a node, its placement handle or any
// component of it gives the placement handle; nil and destroyed objects give nullptr; any
// other value gives nullptr and the error line
//   "LuaCall.<operation>: argument #<n>: expected a node, got <kind>".
#include "engine/reflect/Value.h"

namespace engine {
class Transform;
}

class LuaCallNode {
public:
    static engine::Transform* Of(const engine::Value& v, const char* operation, int argument);
};

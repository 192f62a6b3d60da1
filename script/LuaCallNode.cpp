/*
 * Turns a script value into the transform of a node by trying it as a node and then as a
 * component, and logs the kind of value it got when neither fits.
 */
#include "script/LuaCallNode.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Transform.h"

engine::Transform* LuaCallNode::Of(const engine::Value& v, const char* operation, int argument) {
    if (v.IsNil()) return nullptr;
    engine::Object* o = v.AsObject();
    if (auto* n = dynamic_cast<engine::Node*>(o)) return n->GetTransform();
    // A component without a node gives nullptr with no error line.
    if (auto* c = dynamic_cast<engine::Component*>(o)) return c->GetNode() ? c->GetTransform() : nullptr;
    std::string got = o ? std::string(o->ClassName()) : std::string(engine::ValueKindName(v.Kind()));
    engine::Log::Error(std::string("LuaCall.") + operation + ": argument #" + std::to_string(argument) +
                       ": expected a node, got " + got);
    return nullptr;
}

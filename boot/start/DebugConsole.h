#pragma once
// The debug console node of the boot: a direct child of the boot node named "DebugConsole".
// The boot hands it to the script facade (LuaCall.DebugPanel), which shows and hides it.
#include "engine/core/Transform.h"

class DebugConsole {
public:
    static constexpr const char* kNodeName = "DebugConsole";
    // The console among the direct children of `node`, or nullptr.
    static engine::Transform* FindIn(engine::Node* node);
};

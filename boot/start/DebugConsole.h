#pragma once
// Where the boot keeps the debug console node it finds among the boot node's children
// (named "DebugConsole"); the script facade shows and hides it.
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class DebugConsole {
public:
    static constexpr const char* kNodeName = "DebugConsole";
    static engine::Transform* Panel() { return panel_.Get(); }
    static void SetPanel(engine::Transform* panel) { panel_ = panel; }
    // The console among the direct children of `node`, or nullptr.
    static engine::Transform* FindIn(engine::Node* node);

private:
    static inline engine::Ref<engine::Transform> panel_;
};

#pragma once
// A field caption for the scene editor; no effect at run time. Pass `label` as the caption
// argument of TypeBuilder::Field.
#include <string>

struct InspectorShow {
    std::string label;
};

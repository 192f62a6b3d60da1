#pragma once
// Marks a dot of a connect-the-dots scene for scripts; no behaviour of its own.
#include <string>

#include "engine/core/Component.h"

enum class DotType : int { Start = 0, Free = 1, End = 2, Single = 3, Custom = 4 };

class LineConnectDot : public engine::Component {
    SPROUT_OBJECT(LineConnectDot, engine::Component)
public:
    DotType thisType = DotType::Start;
    std::string CustomType = "Default";
    static void Reflect(engine::TypeBuilder<LineConnectDot>& t);
};

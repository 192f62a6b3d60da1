#pragma once
// Switches a camera's animator off when the text file "AnimatonSwitchFile" in the application's
// data folder holds JSON whose "AnimSwitch" is false. A missing or unreadable file changes
// nothing.
#include "engine/core/Component.h"

class CameraAnimationControl : public engine::Component {
    SPROUT_OBJECT(CameraAnimationControl, engine::Component)
public:
    static constexpr const char* kSwitchFile = "AnimatonSwitchFile";
    static void Reflect(engine::TypeBuilder<CameraAnimationControl>& t);

protected:
    void OnStart() override;
};

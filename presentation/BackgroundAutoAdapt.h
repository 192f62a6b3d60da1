#pragma once
// A marker scenes place on backgrounds; it has no behaviour (`isAdapt` is informational).
#include "engine/core/Component.h"

class BackgroundAutoAdapt : public engine::Component {
    SPROUT_OBJECT(BackgroundAutoAdapt, engine::Component)
public:
    bool isAdapt = false;
    static void Reflect(engine::TypeBuilder<BackgroundAutoAdapt>& t) {
        t.Base<engine::Component>().Field("isAdapt", &BackgroundAutoAdapt::isAdapt, "informational; no behaviour");
    }
};

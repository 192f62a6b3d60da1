#pragma once
// A diagnostic version check: fetches a set's remote "Version.txt" through the sequential loader
// and writes what came back to the log. Takes no further action.
#include <string>

#include "engine/core/Component.h"

class VerUpdater : public engine::Component {
    SPROUT_OBJECT(VerUpdater, engine::Component)
public:
    std::string SubGame;

    void StartCheck(const std::string& subGame);
    static void Reflect(engine::TypeBuilder<VerUpdater>& t);
};

#pragma once
// A second configuration component: copies its own fields into the run environment when it
// first runs, with no remote configuration query.
#include <string>

#include "boot/ResSourceType.h"
#include "boot/start/StartGame.h"
#include "engine/core/Component.h"

class FwAppConfig : public engine::Component {
    SPROUT_OBJECT(FwAppConfig, engine::Component)
public:
    ResSourceType AssetSource = ResSourceType::LocalAssets;
    std::string UpdateUrl = StartGame::kDevelopmentUpdateUrl;
    bool NeedUpdate = true;
    std::string ChannelName = "QA";

    static void Reflect(engine::TypeBuilder<FwAppConfig>& t);

protected:
    void OnStart() override;
};

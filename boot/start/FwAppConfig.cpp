/*
 * Publishes this component's fields to the static RunEnv when it starts, then links the debug
 * console to the script facade. StartGame::LoadGameAsync writes the same RunEnv values, so
 * whichever of the two runs last decides them.
 */
#include "boot/start/FwAppConfig.h"

#include "boot/RunEnv.h"
#include "boot/start/DebugConsole.h"
#include "script/LuaCall.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"

void FwAppConfig::OnStart() {
    RunEnv::SetAssetSource(AssetSource);
    RunEnv::SetUpdateUrl(UpdateUrl);
    RunEnv::SetNeedUpdate(NeedUpdate);
    engine::Log::Info(std::string("RUN>>> ResSourceType: ") + ResSourceTypeName(RunEnv::AssetSource()));
    engine::Log::Info("RUN>>> ResSourceType: " + RunEnv::UpdateUrl());
    // DebugPanel is assigned only when a console is found, so a panel set earlier is kept
    // otherwise.
    if (engine::Transform* console = DebugConsole::FindIn(GetNode())) LuaCall::DebugPanel = console;
}

void FwAppConfig::Reflect(engine::TypeBuilder<FwAppConfig>& t) {
    t.Base<engine::Component>()
        .Field("AssetSource", &FwAppConfig::AssetSource)
        .Field("UpdateUrl", &FwAppConfig::UpdateUrl)
        .Field("NeedUpdate", &FwAppConfig::NeedUpdate)
        .Field("ChannelName", &FwAppConfig::ChannelName);
}

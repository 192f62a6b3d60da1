/*
 * Makes the online enums, components and script facade known to the type registry, then installs
 * the statistics service.
 */
#include "online/OnlineTypes.h"

#include "online/Api.h"
#include "online/ApiFacade.h"
#include "online/ApiTypes.h"
#include "online/PluginUser.h"
#include "online/SDKManager.h"
#include "online/StatisticsManager.h"

void RegisterOnlineTypes(engine::TypeRegistry& r) {
    online::RegisterApiTypes(r);
    // These names and numbers repeat the C++ enums SceneType and PluginErrCode by hand, so a
    // change there must be made here too. PluginErrCode has no value 3.
    r.Enum("SceneType", {{"MiniGame", 1}, {"Hall", 2}, {"Page", 3}});
    r.Enum("PluginErrCode", {{"Success", 0},
                             {"Cancel", 1},
                             {"Error", 2},
                             {"Unknown", 4},
                             {"ParamErr", 5},
                             {"PluginCreateFail", 6},
                             {"NotSupported", 7}});
    r.Register<StatisticsManager>();
    // The envelope keeps its full name so that the script facade owns the global "Api".
    r.Register<online::Api>("Assets.Framework.Scripts.Api.Api");
    r.Register<PluginUser>();
    r.Register<SDKManager>();
    Api::Register(r);
    StatisticsManager::Install();
}

#include "boot/start/StartTypes.h"

#include "boot/start/FwAppConfig.h"
#include "boot/start/StartGame.h"
#include "engine/reflect/TypeRegistry.h"
#include "online/ApiFacade.h"

void RegisterStartTypes(engine::TypeRegistry& r) {
    r.Register<StartGame>();
    r.Register<FwAppConfig>();
    // Scripts' Api.LoadGame runs the boot component's LoadGame when there is one.
    Api::loadGameHook = [](ActionEx callback) {
        StartGame* start = StartGame::Instance();
        if (!start) return false;
        start->LoadGame(std::move(callback));
        return true;
    };
}

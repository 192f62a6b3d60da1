#include "boot/start/StartTypes.h"

#include "boot/start/FwAppConfig.h"
#include "boot/start/StartGame.h"
#include "engine/reflect/TypeRegistry.h"

void RegisterStartTypes(engine::TypeRegistry& r) {
    r.Register<StartGame>();
    r.Register<FwAppConfig>();
}

#include "app/sprout/App.h"
#include "boot/RunEnv.h"
#include "engine/assets/AssetTypes.h"
#include "engine/core/CoreTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/TweenTypes.h"
#include "script/DoTw.h"
#include "script/ScriptTypes.h"
#include "services/ServiceTypes.h"

namespace sprout {

// One visible place where every layer registers its types, bottom up.
void RegisterAllTypes() {
    auto& r = engine::TypeRegistry::Get();
    engine::RegisterCoreTypes(r);
    engine::RegisterAssetTypes(r);
    engine::RegisterTweenTypes(r);
    RegisterBootTypes(r);
    RegisterServiceTypes(r);
    RegisterScriptTypes(r);
    DoTw::Register(r);
}

}  // namespace sprout

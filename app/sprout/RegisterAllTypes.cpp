#include "app/sprout/App.h"
#include "boot/PlatformTypes.h"
#include "content/ContentTypes.h"
#include "engine/assets/AssetTypes.h"
#include "engine/core/CoreTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "online/OnlineTypes.h"

namespace sprout {

// One visible place where every layer registers its types, bottom up.
void RegisterAllTypes() {
    auto& r = engine::TypeRegistry::Get();
    engine::RegisterCoreTypes(r);
    engine::RegisterAssetTypes(r);
    RegisterPlatformTypes(r);
    RegisterContentTypes(r);
    RegisterOnlineTypes(r);
}

}  // namespace sprout

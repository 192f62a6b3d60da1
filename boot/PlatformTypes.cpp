/*
 * Adds the utility and platform classes to the given type registry, making them reachable from
 * scripts.
 */
#include "boot/PlatformTypes.h"

#include "boot/Platform.h"
#include "boot/Util.h"
#include "boot/util/Code.h"
#include "boot/util/CoroutineController.h"

void RegisterPlatformTypes(engine::TypeRegistry& r) {
    Code::Register(r);
    Platform::Register(r);
    Util::Register(r);
    r.Register<CoroutineController>();
}

#pragma once

namespace engine {
class TypeRegistry;
}
// Registers the boot component and FwAppConfig.
void RegisterStartTypes(engine::TypeRegistry& registry);

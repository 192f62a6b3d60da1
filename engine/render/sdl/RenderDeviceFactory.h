#pragma once
// Picks and makes the render device for the platform (see RenderDeviceOptions.h for the rules).
#include <memory>

#include "engine/render/RenderDevice.h"
#include "engine/render/RenderDeviceOptions.h"

namespace engine {

class Platform;

class RenderDeviceFactory {
public:
    static std::unique_ptr<RenderDevice> Create(Platform& platform, const RenderDeviceOptions& options);
    // The options with the environment applied where they leave the choice open.
    static RenderDeviceOptions WithEnvironment(RenderDeviceOptions options);
};

}  // namespace engine

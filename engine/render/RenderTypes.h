#pragma once
#include <string>

namespace engine {
class TypeRegistry;
// Registers textures, sprites, materials, cameras, renderers, lines, trails, particles,
// Graphics and ScreenCapture. Call after RegisterPlatformTypes. Safe to call again.
void RegisterRenderTypes(TypeRegistry& registry);
// Where ScreenCapture.CaptureScreenshot(name) of scripts writes (default: the working folder).
void SetScriptScreenshotFolder(std::string folder);
}  // namespace engine

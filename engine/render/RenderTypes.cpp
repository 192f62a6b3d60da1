/*
 * Makes the render classes, their enums and some static functions known to the type registry by
 * name. The screenshot folder is shared by the whole process: SetScriptScreenshotFolder replaces
 * it and CaptureScreenshot reads it at each call, so it may be set before or after registration.
 */
#include "engine/render/RenderTypes.h"

#include "engine/render/MissingPicture.h"

#include "engine/core/Log.h"
#include "engine/core/PathRules.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace engine {
namespace {
// Created on first use, so it is ready even when called during static initialisation.
std::string& ScreenshotFolder() {
    static std::string folder = ".";
    return folder;
}
}  // namespace

void SetScriptScreenshotFolder(std::string folder) { ScreenshotFolder() = std::move(folder); }

void RegisterRenderTypes(TypeRegistry& r) {
    // Camera stands for the whole set: once it has a type, a repeated call leaves everything
    // alone.
    if (TypeOf<Camera>()) return;
    MissingPicture::UseForScenes();
    r.Register<Texture>();
    r.Register<RenderTexture>();
    r.Register<Sprite>();
    r.Register<Material>();
    r.Register<Camera>();
    r.Register<Renderer>();
    r.Register<SpriteRenderer>();
    r.Register<SpriteMask>();
    r.Register<LineRenderer>();
    r.Register<TrailRenderer>();
    r.Register<ParticleSystem>();
    // These values are literals, not taken from the C++ enums, so a change to an enumerator must
    // be repeated here.
    r.Enum("CameraClearFlags", {{"Skybox", 1}, {"SolidColor", 2}, {"Depth", 3}, {"Nothing", 4}});
    r.Enum("SpriteDrawMode", {{"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}});
    r.Enum("SpriteMaskInteraction", {{"None", 0}, {"VisibleInsideMask", 1}, {"VisibleOutsideMask", 2}});
    r.Enum("FilterMode", {{"Point", 0}, {"Bilinear", 1}, {"Trilinear", 2}});
    r.Enum("ParticleSystemStopAction", {{"None", 0}, {"Disable", 1}, {"Destroy", 2}, {"Callback", 3}});
    r.Static("Graphics")
        .StaticMethod("DrawTexture", [](Rect rect, Texture* tex, Color tint) { Graphics::DrawTexture(rect, tex, tint); }, Optional{1})
        .StaticMethod("Blit", [](Texture* src, RenderTexture* dst) { Graphics::Blit(src, dst); });
    r.Static("SortingLayer")
        .StaticMethod("GetLayerValueFromName", [](std::string n) { return SortingLayer::ValueOf(n); })
        .StaticMethod("IDToName", [](int v) { return SortingLayer::NameOf(v); });
    r.Static("ScreenCapture").StaticMethod("CaptureScreenshot", [](std::string name) {
        // The name comes from content: it may only name a file below the screenshot folder.
        auto path = ResolveUnder(ScreenshotFolder(), name);
        // A name that does not resolve below the folder yields no path, and the script gets false.
        if (!path) {
            Log::Error("ScreenCapture: refused the file name '" + name + "'");
            return false;
        }
        RenderSystem* rs = RenderSystem::Current();
        // Runs at once, and for a window draws a whole frame inside the script's call. False also
        // means that no render system exists or that writing failed.
        return rs && rs->Screenshot(*path);
    });
}

}  // namespace engine

/*
 * Chooses between our software rasteriser and SDL's renderer and builds the device with a fitting
 * output. Create settles the options through WithEnvironment, then branches on headless or window.
 * For a window the SDL renderer is made before the backend is settled, because its flags take part
 * in the choice; it then passes to either the presenter or the SDL device.
 */
#include "engine/render/sdl/RenderDeviceFactory.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/sdl/SdlRenderDevice.h"
#include "engine/render/sdl/SdlSoftPresenter.h"
#include "engine/render/soft/SoftCpu.h"
#include "engine/render/soft/SoftRenderDevice.h"

namespace engine {

RenderDeviceOptions RenderDeviceFactory::WithEnvironment(RenderDeviceOptions o) {
    // A backend set in the options wins over the variable, and an empty variable counts as unset.
    if (o.backend == RenderBackend::Auto)
        if (const char* env = std::getenv("SPROUT_RENDERER"); env && *env && !ParseRenderBackend(env, o.backend))
            Log::Warning(std::string("render: SPROUT_RENDERER '") + env + "' is not auto, software or sdl; ignored");
    // SPROUT_RENDER_THREADS is read by the worker pool when threads is 0.
    return o;
}

std::unique_ptr<RenderDevice> RenderDeviceFactory::Create(Platform& platform, const RenderDeviceOptions& given) {
    RenderDeviceOptions o = WithEnvironment(given);
    int w = platform.ScreenWidth(), h = platform.ScreenHeight();
    // A null presenter goes with off-screen drawing. The thread count is read from the finished
    // device because o.threads may be 0.
    auto software = [&](std::unique_ptr<SoftPresenter> presenter, const char* where) -> std::unique_ptr<RenderDevice> {
        auto d = std::make_unique<SoftRenderDevice>(w, h, o.threads, std::move(presenter));
        Log::Info(std::string("render: software rasteriser, ") + std::to_string(d->ThreadCount()) + " threads, " +
                  soft::SoftCpu::Name(soft::SoftCpu::Level()) + ", " + where);
        return d;
    };
    if (platform.IsHeadless()) {
        if (o.backend == RenderBackend::Sdl) {
            Log::Info("render: SDL's software renderer, off-screen");
            return SdlRenderDevice::Offscreen(w, h);
        }
        return software(nullptr, "off-screen");
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(platform.GetWindow(), -1, SDL_RENDERER_TARGETTEXTURE);
    // The second try drops the render-target flag and takes whatever renderer SDL can make.
    if (!renderer) renderer = SDL_CreateRenderer(platform.GetWindow(), -1, 0);
    if (!renderer) {
        Log::Warning(std::string("render: no renderer for the window (") + SDL_GetError() + "); drawing off-screen");
        return software(nullptr, "off-screen");
    }
    // Zeroed so that a failed query leaves no flags and a null name, which prints as "?".
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    bool sdlSoftware = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // Under Auto, an SDL renderer that is itself software gives way to our rasteriser. The
    // temporary string behind c_str() lives until the call has returned.
    if (o.backend == RenderBackend::Software || (o.backend == RenderBackend::Auto && sdlSoftware))
        return software(std::make_unique<SdlSoftPresenter>(renderer),
                        (std::string("in the window through SDL's ") + (info.name ? info.name : "?") + " renderer").c_str());
    Log::Info(std::string("render: SDL's ") + (info.name ? info.name : "?") + " renderer in the window");
    return SdlRenderDevice::ForRenderer(renderer);
}

}  // namespace engine

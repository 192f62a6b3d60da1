#pragma once
// Which render device draws, and with how many threads.
//   auto      headless: our software rasteriser; a window: SDL's GPU renderer, or our
//             rasteriser presented through a streaming texture when SDL's renderer for the
//             window is its software one
//   software  our rasteriser everywhere (in a window: presented through SDL's renderer)
//   sdl       SDL's renderer everywhere (headless: its software renderer on a surface)
// The environment variables SPROUT_RENDERER (auto, software, sdl) and SPROUT_RENDER_THREADS
// apply when the options leave the choice open (auto, 0 threads).
#include <string_view>

namespace engine {

enum class RenderBackend : int { Auto = 0, Software = 1, Sdl = 2 };

struct RenderDeviceOptions {
    RenderBackend backend = RenderBackend::Auto;
    int threads = 0;  // drawing threads of the software rasteriser; 0: the machine's cores, at most 8
};

// "auto", "software" (or "soft"), "sdl"; false for anything else.
inline bool ParseRenderBackend(std::string_view text, RenderBackend& out) {
    if (text == "auto") out = RenderBackend::Auto;
    else if (text == "software" || text == "soft") out = RenderBackend::Software;
    else if (text == "sdl") out = RenderBackend::Sdl;
    else return false;
    return true;
}

}  // namespace engine

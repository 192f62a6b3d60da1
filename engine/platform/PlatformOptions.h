#pragma once
#include <string>

namespace engine {

// How the platform starts. Without a display (no DISPLAY or WAYLAND_DISPLAY on Linux) the
// platform is headless whatever `headless` says.
struct PlatformOptions {
    bool headless = false;
    int width = 1280;
    int height = 720;
    std::string title = "Sprout";
    bool resizable = true;
    float headlessDpi = 96;  // what Screen.dpi answers without a display
};

}  // namespace engine

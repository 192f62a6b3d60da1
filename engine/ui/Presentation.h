#pragma once
// The presentation layer as one piece for the application: the platform (a window, or
// headless), input (with an optional replay file), the UI event system, the render system
// and canvas drawing, all plugged into the world's frame.
//
//   engine::PresentationOptions o;
//   o.headless = args.headless; o.width = 1280; o.height = 720; o.title = "Sprout";
//   o.inputReplay = args.inputFile;            // `--input FILE`, may be empty
//   if (!engine::Presentation::Start(o, &error)) ...
//   ... World::Get().Frame() per frame ...
//   engine::Presentation::Screenshot(args.screenshotFile);   // `--screenshot FILE`
//   engine::Presentation::Stop();               // before World::Reset
#include <memory>
#include <string>

#include "engine/render/RenderDeviceOptions.h"

namespace engine {

class EventSystem;
class InputReplay;
class InputSystem;
class RenderSystem;
class CanvasDrawing;

struct PresentationOptions {
    bool headless = false;  // also headless when there is no display
    int width = 1280;
    int height = 720;
    std::string title = "Sprout";
    bool resizable = true;
    std::string inputReplay;  // path of an input replay file, or empty
    std::string fontPath;     // default font for labels; empty: the installed default
    bool readPlatformEvents = true;  // false: only injected input (tests)
    RenderDeviceOptions render;      // which render device, how many drawing threads
};

class Presentation {
public:
    // Starts everything and registers the frame systems. false with `error` when the input
    // replay cannot be read (nothing is started then).
    static bool Start(const PresentationOptions& options, std::string* error = nullptr);
    static void Stop();
    static bool IsStarted();
    static bool IsHeadless();

    // Writes the screen as last drawn to a PNG file.
    static bool Screenshot(const std::string& path);

    static RenderSystem* Render();
    static EventSystem* Events();
    // The replay given at start, or nullptr.
    static InputReplay* Replay();
};

}  // namespace engine

#pragma once
// The operating system through SDL2: a window when a display exists, the event pump, screen
// size and DPI, clipboard, opening URLs, the system locale, device facts and the quit request.
//
// Headless mode has no window: the screen is an off-screen size, the clipboard lives in
// memory and URLs are logged instead of opened. The render layer draws into an off-screen
// surface of the same size, so the same drawing code runs in CI.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/PlatformEvent.h"
#include "engine/platform/PlatformOptions.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class Platform {
public:
    // The running platform (started on first use in headless mode when nobody started it).
    static Platform& Get();
    static bool IsStarted();
    // Starts (or restarts) the platform. Returns the platform; headless when no window could
    // be made.
    static Platform& Start(const PlatformOptions& options);
    static void Shutdown();
    // Whether this process can open a window at all.
    static bool DisplayAvailable();

    ~Platform();

    bool IsHeadless() const { return window_ == nullptr; }
    SDL_Window* GetWindow() const { return window_; }

    // Reads pending events from the system into Events(); clears the previous frame's.
    void PumpEvents();
    const std::vector<PlatformEvent>& Events() const { return events_; }

    // Screen.
    int ScreenWidth() const { return width_; }
    int ScreenHeight() const { return height_; }
    float Dpi() const { return dpi_; }
    // Resizes the window or the off-screen screen.
    void SetScreenSize(int width, int height);
    void SetTitle(std::string_view title);

    // Clipboard (UTF-8).
    std::string GetClipboard() const;
    void SetClipboard(std::string_view text);

    // Hands an absolute address (any scheme: web, mail, store links) to the system's opener as
    // one argument, without a shell. "file:" and "javascript:" addresses and addresses with
    // control characters are refused with an error line. Headless runs only log it.
    bool OpenUrl(std::string_view url);
    // Opens an existing local file (an absolute path the caller has checked) with the system's
    // viewer, as a file:// address; false when there is no such file.
    bool OpenLocalFile(const std::string& absolutePath);
    const std::string& LastOpenedUrl() const { return lastUrl_; }

    // Locale as "zh-CN", "en-US", ... ("en" when unknown).
    std::string SystemLocale() const;
    // Device facts.
    int SystemMemoryMB() const;
    int ProcessorCount() const;
    std::string OperatingSystem() const;
    std::string PlatformName() const;  // "Linux", "Windows", "Mac OS X", "Android", "iOS"
    std::string DeviceModel() const;

    // A quit request from the system or from content: World::RequestQuit.
    void RequestQuit();

    // Called when the system reports that memory runs low, on the main thread while events are
    // pumped (the asset layer installs AssetStore::NotifyLowMemory here). Process-wide: it
    // stays when the platform restarts.
    static void SetLowMemoryHandler(std::function<void()> handler);
    static void NotifyLowMemory();

private:
    Platform() = default;
    bool Open(const PlatformOptions& options);
    bool OpenLastUrl();
    void Translate(const ::SDL_Event& e);

    SDL_Window* window_ = nullptr;
    bool sdlVideo_ = false;
    int width_ = 1280, height_ = 720;
    float dpi_ = 96;
    std::string clipboard_;  // headless
    std::string lastUrl_;
    std::vector<PlatformEvent> events_;
};

// True when `url` is an address the platform agrees to open: absolute ("scheme:..."), not
// "file:" or "javascript:", no control characters.
bool IsOpenableUrl(std::string_view url);

}  // namespace engine

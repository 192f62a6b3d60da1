/*
 * Wraps SDL's window, input, clipboard and system information behind one global platform object.
 * Start replaces that object, and Open decides whether it gets a window; without a display or
 * working video it carries on headless. PumpEvents empties SDL's queue through Translate, which
 * updates the screen size and converts coordinates before storing events. The clipboard and
 * address opening depend on sdlVideo_: headless runs keep clipboard text in memory and only log
 * addresses.
 */
#include "engine/platform/Platform.h"

#include <filesystem>

#include <SDL.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {
std::unique_ptr<Platform> g_platform;

KeyCode MapKey(SDL_Keycode k) {
    // SDL codes for letters and digits are their ASCII values, as in KeyCode, so 'a' (97) casts
    // straight to KeyCode::A.
    if ((k >= 'a' && k <= 'z') || (k >= '0' && k <= '9')) return static_cast<KeyCode>(k);
    switch (k) {
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_PAGEUP: return KeyCode::PageUp;
        case SDLK_PAGEDOWN: return KeyCode::PageDown;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RALT: return KeyCode::RightAlt;
        case SDLK_LALT: return KeyCode::LeftAlt;
        default: break;
    }
    // F1 to F12 are consecutive in both enumerations, so F5 becomes 282 + 4 = 286.
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    return KeyCode::None;
}

// SDL counts left, middle, right, while the result counts left, right, middle, so subtracting one
// would swap two buttons. Translate drops events with -1.
int MapButton(uint8_t b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}
}  // namespace

namespace {

// Why an address is not handed to the system, or "" when it is. Any absolute address is handed
// on (store links and other apps use schemes of their own), except local files, script
// addresses and addresses carrying control characters.
std::string UrlRefusal(std::string_view url) {
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return "it contains control characters";
    // scheme = letter *( letter / digit / "+" / "-" / "." ) ":"
    size_t colon = url.find(':');
    // Refuses a missing or empty scheme, and a scheme with nothing after it, such as "mailto:".
    if (colon == std::string_view::npos || colon == 0 || colon + 1 >= url.size()) return "it is not an absolute address";
    if (!std::isalpha(static_cast<unsigned char>(url[0]))) return "it is not an absolute address";
    // Lower-casing the scheme makes "FILE:" match the refusal below just as "file:" does.
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return "it is not an absolute address";
        scheme += static_cast<char>(std::tolower(c));
    }
    if (scheme == "file" || scheme == "javascript") return "'" + scheme + ":' addresses are not opened";
    return "";
}

// Hands the address to the desktop's opener as one argument, without a shell.
bool SpawnOpener(const std::string& url, std::string& error) {
    // The argument list must end with a null pointer. The opener itself is looked up on PATH.
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
    // posix_spawnp returns the error number directly, so the message comes from rc and not from
    // errno.
    if (rc != 0) {
        error = std::strerror(rc);
        return false;
    }
    // The child must be waited for or it stays behind as a zombie; a detached thread does this
    // without blocking the caller. The result therefore only says that the opener started, not
    // that it succeeded.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}
}  // namespace

bool IsOpenableUrl(std::string_view url) { return UrlRefusal(url).empty(); }

Platform& Platform::Get() {
    // Use before Start creates a headless platform with default options.
    if (!g_platform) Start(PlatformOptions{.headless = true});
    return *g_platform;
}

bool Platform::IsStarted() { return g_platform != nullptr; }

Platform& Platform::Start(const PlatformOptions& options) {
    // The old platform goes first, so its SDL shutdown cannot close the subsystems the new one
    // opens. References obtained earlier are invalid from here on.
    Shutdown();
    g_platform.reset(new Platform());
    g_platform->Open(options);
    return *g_platform;
}

void Platform::Shutdown() { g_platform.reset(); }

bool Platform::DisplayAvailable() {
#if defined(__linux__) && !defined(__ANDROID__)
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x && *x) || (w && *w);
#else
    return true;
#endif
}

bool Platform::Open(const PlatformOptions& o) {
    // The size and density are set before the headless return, so they also hold without a window.
    // A width or height of zero or less takes the default.
    width_ = o.width > 0 ? o.width : 1280;
    height_ = o.height > 0 ? o.height : 720;
    dpi_ = o.headlessDpi;
    if (o.headless || !DisplayAvailable()) {
        if (!o.headless) Log::Info("platform: no display, running headless");
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Warning(std::string("platform: no video (") + SDL_GetError() + "), running headless");
        return true;
    }
    sdlVideo_ = true;
    Uint32 flags = SDL_WINDOW_SHOWN | (o.resizable ? SDL_WINDOW_RESIZABLE : 0);
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_, height_, flags);
    if (!window_) {
        Log::Warning(std::string("platform: cannot open a window (") + SDL_GetError() + "), running headless");
        // Undoes the video start and clears the flag, so the destructor does not quit the
        // subsystems a second time.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        sdlVideo_ = false;
        return true;
    }
    float ddpi = 0;
    // A measured density replaces the one from the options only when SDL reports a positive value.
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0 && ddpi > 0) dpi_ = ddpi;
    // SDL sends text input events only while text input is started.
    SDL_StartTextInput();
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) {
        // SDL reports readings only from opened sensors, so the first accelerometer is opened.
        // Without one the window still works, just with no acceleration events.
        for (int i = 0; i < SDL_NumSensors(); ++i)
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
                SDL_SensorOpen(i);
                break;
            }
    }
    return true;
}

Platform::~Platform() {
    // The window must be destroyed while the video subsystem is still running.
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_SENSOR);
}

namespace {
// The handler is kept outside the platform object, so it survives Shutdown and a new Start. As a
// local static it is constructed at first use.
std::function<void()>& LowMemoryHandler() {
    static std::function<void()> handler;
    return handler;
}
}  // namespace

void Platform::SetLowMemoryHandler(std::function<void()> handler) { LowMemoryHandler() = std::move(handler); }

void Platform::NotifyLowMemory() {
    // Calling an empty std::function would throw, so an unset handler is skipped.
    if (auto& h = LowMemoryHandler()) h();
}

void Platform::PumpEvents() {
    // Events last for one pump only; whatever was not read since the previous call is dropped
    // here.
    events_.clear();
    // Headless runs have no window, but system events still arrive once SDL's event queue is up.
    if (!sdlVideo_ && !SDL_WasInit(SDL_INIT_EVENTS)) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(e);
}

void Platform::Translate(const ::SDL_Event& e) {
    PlatformEvent ev;
    // SDL measures y down from the top, the events measure it up from the bottom: at height 720, y
    // 100 becomes 620.
    auto flipY = [&](float y) { return static_cast<float>(height_) - y; };
    switch (e.type) {
        case SDL_QUIT:
            ev.type = PlatformEventType::Quit;
            RequestQuit();
            break;
        case SDL_APP_LOWMEMORY:
            ev.type = PlatformEventType::LowMemory;
            NotifyLowMemory();
            break;
        case SDL_WINDOWEVENT:
            // SDL sends this for resizes by the user and by program calls alike; other window
            // events are dropped.
            if (e.window.event != SDL_WINDOWEVENT_SIZE_CHANGED) return;
            width_ = e.window.data1;
            height_ = e.window.data2;
            ev.type = PlatformEventType::Resized;
            ev.x = static_cast<float>(width_);
            ev.y = static_cast<float>(height_);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) return;  // touches arrive as touches
            ev.type = e.type == SDL_MOUSEBUTTONDOWN ? PlatformEventType::MouseDown : PlatformEventType::MouseUp;
            ev.button = MapButton(e.button.button);
            if (ev.button < 0) return;
            ev.x = static_cast<float>(e.button.x);
            ev.y = flipY(static_cast<float>(e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            ev.type = PlatformEventType::MouseMove;
            ev.x = static_cast<float>(e.motion.x);
            ev.y = flipY(static_cast<float>(e.motion.y));
            break;
        case SDL_MOUSEWHEEL:
            ev.type = PlatformEventType::MouseWheel;
            ev.x = static_cast<float>(e.wheel.x);
            ev.y = static_cast<float>(e.wheel.y);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            ev.type = e.type == SDL_FINGERDOWN   ? PlatformEventType::TouchDown
                      : e.type == SDL_FINGERUP ? PlatformEventType::TouchUp
                                               : PlatformEventType::TouchMove;
            ev.finger = static_cast<int64_t>(e.tfinger.fingerId);
            // SDL gives finger positions as fractions of the window, so 0.25 at width 1280 becomes
            // 320. The y value is scaled first and then flipped.
            ev.x = e.tfinger.x * static_cast<float>(width_);
            ev.y = flipY(e.tfinger.y * static_cast<float>(height_));
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat is dropped, so holding a key gives one KeyDown; repeated characters
            // still arrive as text input.
            if (e.key.repeat) return;
            ev.type = e.type == SDL_KEYDOWN ? PlatformEventType::KeyDown : PlatformEventType::KeyUp;
            ev.key = MapKey(e.key.keysym.sym);
            if (ev.key == KeyCode::None) return;
            break;
        case SDL_TEXTINPUT:
            ev.type = PlatformEventType::TextInput;
            ev.text = e.text.text;
            break;
        case SDL_SENSORUPDATE: {
            ev.type = PlatformEventType::Acceleration;
            // Metres per second squared to multiples of gravity.
            ev.x = e.sensor.data[0] / SDL_STANDARD_GRAVITY;
            ev.y = e.sensor.data[1] / SDL_STANDARD_GRAVITY;
            ev.z = e.sensor.data[2] / SDL_STANDARD_GRAVITY;
            break;
        }
        // Returning here skips the push below, so unhandled SDL events leave no entry.
        default: return;
    }
    events_.push_back(std::move(ev));
}

void Platform::SetScreenSize(int width, int height) {
    // A refused size leaves the current one in place; 16384 itself is still accepted.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        Log::Error("platform: refused screen size " + std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    width_ = width;
    height_ = height;
    if (window_) SDL_SetWindowSize(window_, width, height);
}

void Platform::SetTitle(std::string_view title) {
    // A string_view need not end in a null character, which SDL expects, hence the copy.
    if (window_) SDL_SetWindowTitle(window_, std::string(title).c_str());
}

std::string Platform::GetClipboard() const {
    if (!sdlVideo_) return clipboard_;
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    // SDL allocates the returned text, so it is copied first and then released with SDL's own
    // function.
    SDL_free(text);
    return out;
}

void Platform::SetClipboard(std::string_view text) {
    if (!sdlVideo_) {
        clipboard_.assign(text);
        return;
    }
    SDL_SetClipboardText(std::string(text).c_str());
}

bool Platform::OpenUrl(std::string_view url) {
    std::string why = UrlRefusal(url);
    if (!why.empty()) {
        // The logged address is cut to 200 bytes and its control characters replaced, so it cannot
        // break up the log line.
        std::string shown(url.substr(0, 200));
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
        Log::Error("platform: refused to open the address '" + shown + "': " + why);
        return false;
    }
    // Stored only after the check, so a refused address leaves the previous one in place.
    lastUrl_.assign(url);
    return OpenLastUrl();
}

bool Platform::OpenLastUrl() {
    if (!sdlVideo_) {
        Log::Info("platform: open " + lastUrl_);
        return true;
    }
    // The desktop's opener gets the address as one argument; no shell reads it.
    std::string error;
    if (!SpawnOpener(lastUrl_, error)) {
        Log::Warning("platform: cannot open the address: " + error);
        return false;
    }
    return true;
}

bool Platform::OpenLocalFile(const std::string& absolutePath) {
    std::error_code ec;
    if (absolutePath.empty() || absolutePath.front() != '/' || !std::filesystem::is_regular_file(absolutePath, ec)) {
        Log::Error("platform: no local file to open: '" + absolutePath.substr(0, 200) + "'");
        return false;
    }
    for (char c : absolutePath)
        if (static_cast<unsigned char>(c) < 0x20) {
            Log::Error("platform: refused to open a file name with control characters");
            return false;
        }
    // Percent-encoded, so a space, "#" or "?" in a file name stays part of the path.
    static const char* const kHex = "0123456789ABCDEF";
    lastUrl_ = "file://";
    // Bytes are read as unsigned so that those above 127 give valid table indexes. A space (0x20)
    // becomes "%20", and each byte of a UTF-8 character is encoded separately.
    for (unsigned char c : absolutePath) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            lastUrl_ += static_cast<char>(c);
        } else {
            lastUrl_ += '%';
            lastUrl_ += kHex[c >> 4];
            lastUrl_ += kHex[c & 15];
        }
    }
    // Calls OpenLastUrl directly, because OpenUrl refuses the "file" scheme.
    return OpenLastUrl();
}

std::string Platform::SystemLocale() const {
    std::string out;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // SDL ends the list with an entry whose language is null, so this also covers an empty
        // list. Language "en" with country "US" gives "en-US".
        if (locales[0].language) {
            out = locales[0].language;
            if (locales[0].country) out += std::string("-") + locales[0].country;
        }
        SDL_free(locales);
    }
    return out.empty() ? "en" : out;
}

int Platform::SystemMemoryMB() const { return SDL_GetSystemRAM(); }

int Platform::ProcessorCount() const { return SDL_GetCPUCount(); }

std::string Platform::PlatformName() const { return SDL_GetPlatform(); }

std::string Platform::OperatingSystem() const {
    std::string os = SDL_GetPlatform();
    struct utsname u;
    // The kernel release is added only if uname succeeds; otherwise the platform name stands
    // alone.
    if (uname(&u) == 0) os += std::string(" ") + u.release;
    return os;
}

std::string Platform::DeviceModel() const {
    struct utsname u;
    // This is the machine's hardware type, such as "x86_64", not a product name.
    if (uname(&u) == 0) return u.machine;
    return "unknown";
}

// Quitting is left to the world; the platform and its window stay open until Shutdown or Start.
void Platform::RequestQuit() { World::Get().RequestQuit(); }

}  // namespace engine

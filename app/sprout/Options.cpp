/*
 * Turns the command line into an Options value and supplies the usage text, the version text and
 * the default folders. ParseOptions starts from the defaults, lays two environment variables over
 * them and then walks the arguments from left to right, so a later source replaces an earlier one.
 * The first bad argument fills the error text and ends parsing with nullopt. No option is acted on
 * here: flags such as --help and --version just set fields for the caller.
 */
#include "app/sprout/Options.h"

#include <cstdlib>

#include "engine/core/Log.h"

namespace sprout {

// Kept by hand beside ParseOptions: a flag, range or default changed there has to be changed here
// too, such as the 1 to 64 of --render-threads.
std::string UsageText() {
    return "Usage: sprout [options]\n"
           "Runs a game from a packaged assets folder. Without options it runs the demo.\n"
           "\n"
           "  --assets DIR       packaged assets folder (default: the demo content)\n"
           "  --data DIR         persistent data folder (default: $XDG_DATA_HOME/sprout or ~/.local/share/sprout)\n"
           "  --scene FILE       scene file inside the assets folder to open first (default: boot.scene.json)\n"
           "  --headless         no window; frames advance on a virtual clock\n"
           "  --frames N         stop after N frames with status 0 (headless or in a window)\n"
           "  --fps F            frames per second (default: 60); given here it wins over the content's frame rate\n"
           "  --screenshot FILE  write a PNG of the screen after the last frame (status 1 when it cannot)\n"
           "  --input FILE       play a timed list of pointer, touch and key events (see docs/cli.md)\n"
           "  --shots DIR        write the replay's screenshots (its `shot NAME` lines) to DIR/NAME.png\n"
           "  --golden DIR       compare each replay shot with DIR/NAME.png; a difference fails the run (status 1)\n"
           "  --tolerance N      per-channel difference --golden and --compare allow (0 to 255; default 3)\n"
           "  --compare A B      compare two PNG pictures and stop (status 0 when they match, 1 when not)\n"
           "  --width W, --height H   screen size in pixels (default 1280x720)\n"
           "  --title TEXT       window title\n"
           "  --renderer NAME    auto, software or sdl: who draws (see docs/presentation.md)\n"
           "  --render-threads N drawing threads of the software rasteriser (1 to 64; default: cores, at most 8)\n"
           "  --audio NAME       auto, sdl or silent: who plays sound (default: the sound card in a window, silent headless)\n"
           "  --watch            reload changed loose Lua scripts and the first scene while running\n"
           "  --no-error-overlay do not show script errors over the scene in a window\n"
           "  --error-overlay    show script errors over the scene headless too (screenshots)\n"
           "  --log-level LEVEL  error, warning, info (default) or debug\n"
           "  --log-file FILE    also append the log to FILE, each line with date and time\n"
           "  --reference [FILE] write the Markdown reference of every script and scene type and stop\n"
           "  --version          show the version\n"
           "  --help             show this text\n"
           "Without a display the run is headless. Escape sends the event \"EvtBack\" to scripts and\n"
           "quits when no script listens for it.\n";
}

std::string VersionText() { return std::string("sprout ") + SPROUT_VERSION; }

// A variable that is set but empty counts as unset. With XDG_DATA_HOME=/srv/data the result is
// /srv/data/sprout; with neither variable the folder is relative to the working directory.
std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/sprout";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/sprout";
    return ".sprout-data";
}

std::string DefaultAssetsDir() { return SPROUT_DEMO_DIR; }

// Options not mentioned keep the initial values of the struct, and a repeated flag overwrites its
// earlier value. `error` is written on failure only, so the caller should test the result and not
// the text.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    o.assetsDir = DefaultAssetsDir();
    o.dataDir = DefaultDataDir();
    // The test runs of a build set these for every run instead of each command line.
    if (const char* shots = std::getenv("SPROUT_SHOTS"); shots && *shots) o.shotsDir = shots;
    if (const char* golden = std::getenv("SPROUT_GOLDEN"); golden && *golden) o.goldenDir = golden;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Consumes the next argument whatever it looks like, so `--title --watch` sets the title
        // to "--watch". Moving i makes the loop skip the value, while `a` still refers to the flag
        // for later error texts.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        // A whole number from lo to hi as the flag's value.
        auto whole = [&](long lo, long hi, int& out) {
            if (!value(v)) return false;
            char* end = nullptr;
            // An empty string parses as 0 with nothing left over, hence the separate test for it.
            // `12px` leaves end at the `p` and is refused; a number too large for long is clamped
            // to the limit of long and then fails the range test.
            long n = std::strtol(v.c_str(), &end, 10);
            if (v.empty() || !end || *end || n < lo || n > hi) {
                error = a + " takes a whole number between " + std::to_string(lo) + " and " + std::to_string(hi) + ", not '" + v + "'";
                return false;
            }
            out = static_cast<int>(n);
            return true;
        };
        if (a == "--help" || a == "-h") {
            // Parsing goes on, so a bad argument after --help still ends in an error.
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--reference") {
            o.reference = true;
            // The file name is optional: `--reference out.md` takes out.md, while in `--reference
            // --watch` the second word stays a flag of its own.
            if (i + 1 < args.size() && (args[i + 1] == "-" || args[i + 1].rfind("--", 0) != 0)) o.referenceFile = args[++i];
        } else if (a == "--watch") {
            o.watch = true;
        } else if (a == "--no-error-overlay") {
            // Shares its field with --error-overlay, so the last of the two given wins.
            o.errorOverlay = 0;
        } else if (a == "--error-overlay") {
            o.errorOverlay = 1;
        } else if (a == "--log-level") {
            if (!value(o.logLevel)) return std::nullopt;
            // The parsed level serves to refuse a bad name here; the option itself stays text.
            engine::LogLevel level;
            if (!engine::ParseLogLevel(o.logLevel, level)) {
                error = "--log-level takes error, warning, info or debug, not '" + o.logLevel + "'";
                return std::nullopt;
            }
        } else if (a == "--log-file") {
            if (!value(o.logFile)) return std::nullopt;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--assets") {
            if (!value(o.assetsDir)) return std::nullopt;
        } else if (a == "--data") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--scene") {
            if (!value(o.scene)) return std::nullopt;
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            char* end = nullptr;
            long long n = std::strtoll(v.c_str(), &end, 10);
            // 0 is accepted; a negative count is refused, so the -1 for no limit comes from the
            // default alone.
            if (!end || *end || n < 0) {
                error = "--frames takes a whole number >= 0, not '" + v + "'";
                return std::nullopt;
            }
            o.frames = n;
        } else if (a == "--fps") {
            if (!value(v)) return std::nullopt;
            char* end = nullptr;
            double f = std::strtod(v.c_str(), &end);
            // The negated range also refuses NaN, which strtod can return and which fails both
            // comparisons.
            if (!end || *end || !(f > 0 && f <= 1000)) {
                error = "--fps takes a number between 0 and 1000, not '" + v + "'";
                return std::nullopt;
            }
            o.fps = f;
            // Tells `--fps 60` from the default 60, since a given rate overrides the content's and
            // the default does not.
            o.fpsGiven = true;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return std::nullopt;
        } else if (a == "--input") {
            if (!value(o.input)) return std::nullopt;
        } else if (a == "--shots") {
            if (!value(o.shotsDir)) return std::nullopt;
        } else if (a == "--golden") {
            if (!value(o.goldenDir)) return std::nullopt;
        } else if (a == "--tolerance") {
            if (!whole(0, 255, o.tolerance)) return std::nullopt;
        } else if (a == "--compare") {
            // With i at the flag, both i + 1 and i + 2 must exist. Stepping over the two names
            // keeps them from being read as options.
            if (i + 2 >= args.size()) {
                error = "--compare needs two pictures";
                return std::nullopt;
            }
            o.compare = {args[i + 1], args[i + 2]};
            i += 2;
        } else if (a == "--title") {
            if (!value(o.title)) return std::nullopt;
        } else if (a == "--renderer") {
            if (!value(v)) return std::nullopt;
            if (!engine::ParseRenderBackend(v, o.render.backend)) {
                error = "--renderer takes auto, software or sdl, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--audio") {
            if (!value(v)) return std::nullopt;
            if (v == "auto") o.audio = engine::AudioBackendKind::Auto;
            else if (v == "sdl") o.audio = engine::AudioBackendKind::Sdl;
            else if (v == "silent") o.audio = engine::AudioBackendKind::Silent;
            else {
                error = "--audio takes auto, sdl or silent, not '" + v + "'";
                return std::nullopt;
            }
            // Set for `--audio auto` too, although that names the default value.
            o.audioGiven = true;
        } else if (a == "--render-threads") {
            if (!whole(1, 64, o.render.threads)) return std::nullopt;
        } else if (a == "--width" || a == "--height") {
            // One branch serves both sizes; the conditional picks which int the number is written
            // to.
            if (!whole(16, 8192, a == "--width" ? o.width : o.height)) return std::nullopt;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace sprout

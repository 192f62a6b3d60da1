#pragma once
// Command line of the `sprout` executable (see docs/cli.md).
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/render/RenderDeviceOptions.h"

namespace sprout {

struct Options {
    std::string assetsDir;   // packaged read-only assets folder
    std::string dataDir;     // persistent data folder
    std::string scene = "boot.scene.json";
    bool headless = false;
    long long frames = -1;   // headless: stop after this many frames (-1: until quit)
    double fps = 60;
    bool fpsGiven = false;   // --fps given: it wins over the frame rate content asks for
    std::string screenshot;  // PNG written after the last frame
    std::string input;       // input replay file
    std::string shotsDir;    // where the replay's `shot` lines write NAME.png
    std::string goldenDir;   // compare each shot with DIR/NAME.png; a difference fails the run
    int tolerance = 3;       // per channel, for --golden and --compare
    std::vector<std::string> compare;  // --compare A B: compare two pictures and stop
    int width = 1280;
    int height = 720;
    std::string title = "Sprout";
    engine::RenderDeviceOptions render;  // --renderer, --render-threads
    // --audio: who plays sound; Auto is the sound card in a window (silent without one), and
    // headless runs are silent unless --audio sdl is given.
    engine::AudioBackendKind audio = engine::AudioBackendKind::Auto;
    bool audioGiven = false;
    bool help = false;
    bool version = false;
    bool reference = false;     // --reference [FILE]: write the script reference and stop
    std::string referenceFile;  // "" or "-": standard output
    std::string logLevel = "info";
    std::string logFile;        // also write the log to this file, with timestamps
    bool watch = false;         // live reload of loose scripts and the first scene
    int errorOverlay = -1;      // -1: in a window only; 0: never; 1: always (headless too)
};

// The version of this build ("0.1.0").
std::string VersionText();

// Parses argv; on a bad command line returns nullopt and sets `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string UsageText();
// $XDG_DATA_HOME/sprout, else ~/.local/share/sprout.
std::string DefaultDataDir();
std::string DefaultAssetsDir();

}  // namespace sprout

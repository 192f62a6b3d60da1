/*
 * Turns the command line into one job: print the usage or version, compare two pictures, write the
 * reference, or run the app. The short jobs return before an App is built. A bad command line
 * exits with 2, a failed short job with 1.
 */
#include <cstdio>
#include <fstream>

#include "app/sprout/App.h"
#include "app/sprout/ReplayShots.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = sprout::ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "sprout: %s\n\n%s", error.c_str(), sprout::UsageText().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(sprout::UsageText().c_str(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("%s\n", sprout::VersionText().c_str());
        return 0;
    }
    // Both entries are read here, so a list that is not empty must hold two names.
    if (!options->compare.empty())
        return sprout::ReplayShots::ComparePictures(options->compare[0], options->compare[1], options->tolerance);
    if (options->reference) {
        engine::LogLevel level;
        if (engine::ParseLogLevel(options->logLevel, level)) engine::Log::SetMinimumLevel(level);
        std::string text = sprout::ReferenceText();
        if (options->referenceFile.empty() || options->referenceFile == "-") {
            std::fputs(text.c_str(), stdout);
            return 0;
        }
        std::ofstream out(options->referenceFile, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        // Tested after close, which flushes, so a failed open, write or flush all end up here.
        if (!out) {
            std::fprintf(stderr, "sprout: cannot write %s\n", options->referenceFile.c_str());
            return 1;
        }
        std::printf("sprout: reference written to %s\n", options->referenceFile.c_str());
        return 0;
    }
    sprout::App app(*options);
    return app.Run();
}

/*
 * Entry point of the packing tool: parses the command line, then shows the help, writes the
 * starter game or packs, and turns the outcome into the exit status.
 */
#include <cstdio>

#include "app/pack/ContentPacker.h"
#include "app/pack/StarterContent.h"
#include "app/pack/PackOptions.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = sprout::ParsePackOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "sprout-pack: %s\n\n%s", error.c_str(), sprout::PackUsageText().c_str());
        return 2;
    }
    // Tested before init because the parser can return both set, and before packing because the
    // folders may be empty then.
    if (options->help) {
        std::fputs(sprout::PackUsageText().c_str(), stdout);
        return 0;
    }
    if (!options->init.empty()) {
        if (!sprout::StarterContent::Write(options->init, error)) {
            std::fprintf(stderr, "sprout-pack: error: %s\n", error.c_str());
            return 1;
        }
        std::printf("sprout-pack: wrote a starter game to %s; run it with\n  sprout --assets %s --scene Main.scene.json\n",
                    options->init.c_str(), options->init.c_str());
        return 0;
    }
    sprout::ContentPacker packer(*options);
    // The packer has already reported each failure, so only the status is left to set.
    return packer.Run() ? 0 : 1;
}

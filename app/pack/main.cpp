#include <cstdio>

#include "app/pack/ContentPacker.h"
#include "app/pack/PackOptions.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = sprout::ParsePackOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "sprout-pack: %s\n\n%s", error.c_str(), sprout::PackUsageText().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(sprout::PackUsageText().c_str(), stdout);
        return 0;
    }
    sprout::ContentPacker packer(*options);
    return packer.Run() ? 0 : 1;
}

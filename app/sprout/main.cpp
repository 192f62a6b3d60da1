#include <cstdio>

#include "app/sprout/App.h"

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
    sprout::App app(*options);
    return app.Run();
}

#pragma once
// The application: registers every layer's types, opens the first scene from the packaged
// assets folder and runs the frame loop.
#include <memory>

#include "app/sprout/Options.h"

namespace engine {
class AssetFolder;
}

namespace sprout {

class App {
public:
    explicit App(Options options);
    ~App();
    // Runs until the frame count is reached or a quit is requested; returns the exit status.
    int Run();
    // Set-up alone (tests step frames themselves).
    bool Start();
    void Frame();
    void Stop();
    engine::AssetFolder& Assets() { return *assets_; }
    const Options& GetOptions() const { return options_; }

private:
    Options options_;
    std::unique_ptr<engine::AssetFolder> assets_;
    bool started_ = false;
};

// Registers the types of every layer with the registry (idempotent).
void RegisterAllTypes();

}  // namespace sprout

#pragma once
// The application: registers every layer's types, opens the first scene from the packaged
// assets folder and runs the frame loop.
#include <memory>

#include "app/sprout/Options.h"

namespace engine {
class AssetFolder;
class FileSink;
}

namespace sprout {

class LiveReload;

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
    // Frames per second a window paces itself to: --fps when given, else what content set
    // (Application.targetFrameRate), else --fps's default.
    double FrameRate() const;
    // Opens the first scene again from its file (live reload).
    bool ReloadScene();
    LiveReload* Watcher() { return watch_.get(); }
    // Escape: "EvtBack" to its listeners; true when nobody listens and the run should stop.
    static bool HandleBackKey();

private:
    bool OpenScene();
    void SetUpLog();
    Options options_;
    std::unique_ptr<engine::AssetFolder> assets_;
    std::unique_ptr<LiveReload> watch_;
    std::shared_ptr<engine::FileSink> fileLog_;
    bool started_ = false;
};

// Descriptions for the reference (ReferenceDocs.cpp); part of RegisterAllTypes.
void DocumentTypes();
// The Markdown reference of every registered type (`sprout --reference`).
std::string ReferenceText();

// Registers the types of every layer with the registry (idempotent).
void RegisterAllTypes();

}  // namespace sprout

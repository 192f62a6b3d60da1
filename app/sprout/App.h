#pragma once
// The application: registers every layer's types, opens the first scene from the packaged
// assets folder and runs the frame loop.
#include <memory>

#include "app/sprout/Options.h"

namespace engine {
class AssetFolder;
class TypeRegistry;
class FileSink;
}

namespace sprout {

class LiveReload;
class ReplayShots;

class App {
public:
    explicit App(Options options);
    ~App();
    // Runs until the frame count is reached or a quit is requested; returns the exit status.
    int Run();
    // Set-up alone (tests step frames themselves).
    bool Start();
    // One frame, then what happens between frames: a requested scene switch, live reload.
    void Frame();
    void Stop();
    engine::AssetFolder& Assets() { return *assets_; }
    const Options& GetOptions() const { return options_; }
    // Frames per second a window paces itself to: --fps when given, else what content set
    // (Application.targetFrameRate), else --fps's default.
    double FrameRate() const;
    // Opens the current scene again from its file (live reload).
    bool ReloadScene();
    // Scripts' Scenes.Load(path, bundle): the switch happens after the frame. Without a bundle,
    // `path` is looked up in the bundle the current scene came from, then in the assets folder.
    static void RequestScene(std::string path, std::string bundle);
    const std::string& CurrentScene() const { return scenePath_; }
    const std::string& CurrentBundle() const { return sceneBundle_; }
    // Opens a requested scene, if any (the run loop calls it between frames).
    void SwitchSceneIfRequested();
    LiveReload* Watcher() { return watch_.get(); }
    // Replay shots that could not be written or differ from their golden pictures.
    int ShotFailures() const;
    // Escape: "EvtBack" to its listeners; true when nobody listens and the run should stop.
    static bool HandleBackKey();

private:
    bool OpenScene(const std::string& path, const std::string& bundle);
    void SetUpLog();
    Options options_;
    std::unique_ptr<engine::AssetFolder> assets_;
    std::unique_ptr<LiveReload> watch_;
    std::unique_ptr<ReplayShots> shots_;
    std::shared_ptr<engine::FileSink> fileLog_;
    std::string scenePath_, sceneBundle_;
    bool started_ = false;
};

// Descriptions for the reference (ReferenceDocs.cpp); part of RegisterAllTypes.
void DocumentTypes();
// The Markdown reference of every registered type (`sprout --reference`).
std::string ReferenceText();

// Registers the types of every layer with the registry (idempotent).
void RegisterAllTypes();
// The static class Scenes (Scenes.Load) of the application.
void RegisterAppTypes(engine::TypeRegistry& registry);

}  // namespace sprout

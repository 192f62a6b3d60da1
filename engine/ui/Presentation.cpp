/*
 * Starts and stops platform, input, UI events, rendering and canvas drawing as one unit. Start
 * builds a complete State, installs its systems in the world and only then publishes it through
 * Current, which the accessors read. Stop takes the systems out of the world, destroys them and
 * shuts the platform down last.
 */
#include "engine/ui/Presentation.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/InputReplay.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/CanvasDrawing.h"
#include "engine/ui/Font.h"

namespace engine {
namespace {
// Members are destroyed in reverse order, so the input system goes before the replay whose raw
// pointer it was given.
struct State {
    std::unique_ptr<InputReplay> replay;
    std::unique_ptr<InputSystem> input;
    std::unique_ptr<EventSystem> events;
    std::unique_ptr<RenderSystem> render;
    std::unique_ptr<CanvasDrawing> canvases;
};
std::unique_ptr<State>& Current() {
    static std::unique_ptr<State> s;
    return s;
}
}  // namespace

bool Presentation::Start(const PresentationOptions& o, std::string* error) {
    // A running presentation is stopped first, even if the new start then fails.
    Stop();
    auto s = std::make_unique<State>();
    if (!o.inputReplay.empty()) {
        s->replay = std::make_unique<InputReplay>();
        std::string why;
        // The replay is loaded before the platform starts, so a failure here leaves nothing to
        // undo.
        if (!s->replay->LoadFile(o.inputReplay, why)) {
            Log::Error("presentation: " + why);
            if (error) *error = why;
            return false;
        }
    }
    PlatformOptions po;
    po.headless = o.headless;
    po.width = o.width;
    po.height = o.height;
    po.title = o.title;
    po.resizable = o.resizable;
    Platform& platform = Platform::Start(po);
    if (!o.fontPath.empty()) Font::SetDefaultPath(o.fontPath);
    Input::State().Reset();

    World& world = World::Get();
    s->input = std::make_unique<InputSystem>(o.readPlatformEvents);
    // The pointer is null when no replay file was given.
    s->input->SetReplay(s->replay.get());
    s->input->Install(world);
    s->events = std::make_unique<EventSystem>();
    s->events->Install(world);
    s->render = std::make_unique<RenderSystem>(platform, o.render);
    s->canvases = std::make_unique<CanvasDrawing>();
    s->render->AddHook(s->canvases.get());
    s->render->Install(world);
    if (s->replay) s->replay->Start();
    Log::Info(std::string("presentation: ") + (platform.IsHeadless() ? "headless " : "window ") +
              std::to_string(platform.ScreenWidth()) + "x" + std::to_string(platform.ScreenHeight()));
    // Published last, so IsStarted turns true only when everything is installed.
    Current() = std::move(s);
    return true;
}

void Presentation::Stop() {
    auto& s = Current();
    // Stopping without a start, or twice, does nothing.
    if (!s) return;
    World& world = World::Get();
    // Systems leave the world in the reverse order of installation, and while they still exist.
    s->render->Uninstall(world);
    s->events->Uninstall(world);
    s->input->Uninstall(world);
    // The render system was built on the platform, so it must be gone before the shutdown.
    s.reset();
    Font::ReleaseDefault();
    Platform::Shutdown();
}

bool Presentation::IsStarted() { return Current() != nullptr; }

bool Presentation::IsHeadless() { return Platform::Get().IsHeadless(); }

bool Presentation::Screenshot(const std::string& path) {
    auto& s = Current();
    if (!s) {
        Log::Error("presentation: a screenshot needs the presentation to be started");
        return false;
    }
    return s->render->Screenshot(path);
}

// These pointers belong to the state and become invalid after Stop; before a start they are null.
RenderSystem* Presentation::Render() { return Current() ? Current()->render.get() : nullptr; }
EventSystem* Presentation::Events() { return Current() ? Current()->events.get() : nullptr; }
InputReplay* Presentation::Replay() { return Current() ? Current()->replay.get() : nullptr; }

}  // namespace engine

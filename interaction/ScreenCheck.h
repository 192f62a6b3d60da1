#pragma once
// Reports when its node's picture enters or leaves the camera's view: every frame tick, when
// the node has a renderer, visible = the renderer's bounds meet the camera's view volume; a
// change calls EnterAct (now visible) or ExitAct (now hidden). A node that starts outside the
// view reports nothing until it first enters.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Delegate.h"

namespace engine {
class Camera;
class Renderer;
}  // namespace engine

class ScreenCheck : public engine::Component {
    SPROUT_OBJECT(ScreenCheck, engine::Component)
public:
    using Callback = engine::Delegate<>;

    engine::Ref<engine::Component> Scamera;
    Callback EnterAct;
    Callback ExitAct;
    bool IsInScreen = false;
    engine::Ref<engine::Renderer> Render;

    void RegEvent(Callback enter, Callback exit);
    engine::Camera* GetCamera();
    // The test of one frame (renderer bounds against the view volume).
    bool IsVisible();
    // The same test for any renderer and camera (false when either is missing).
    static bool IsVisible(engine::Camera* cam, engine::Renderer* r);

    static void Reflect(engine::TypeBuilder<ScreenCheck>& t);

protected:
    void OnStart() override;
    void OnTick() override;
};

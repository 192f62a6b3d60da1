#pragma once
// A circle-mask transition that shows one character: the cut camera renders the characters
// into `rtCutScene`, shown by `rawImg` through `cutSceneMat`. StartScene(type, atime, stime)
// waits a frame, shows character `type` (none when `type` is beyond the list), opens the
// circle over `animTime` seconds ("_CutSceneParams" = (0, 1, r, 0) with keyword
// "_CIRCLE_MASK_NORMAL"), holds `showTime` seconds, closes it the same way with
// "_CIRCLE_MASK_INV" and (1, 0, r, 0), and after one more frame hides the cut camera's node.
// r grows to 1.1 x the screen diagonal in pixels. A new StartScene restarts the run.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"

class CustomCutScene : public engine::Component {
    SPROUT_OBJECT(CustomCutScene, engine::Component)
public:
    engine::Ref<engine::Material> cutSceneMat;
    engine::Ref<engine::RawImage> rawImg;
    engine::Ref<engine::Camera> cutSceneCam;
    engine::Ref<engine::RenderTexture> rtCutScene;
    std::vector<engine::Ref<engine::Node>> skelMecList;
    float animTime = 1.6f;
    float showTime = 1.9f;
    engine::Color sceneBackgourndColor = engine::Color::Black();

    void StartScene(int type, float atime, float stime);
    bool IsRunning() const { return phase_ != Phase::Idle; }

    static void Reflect(engine::TypeBuilder<CustomCutScene>& t);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnTick() override;
    void OnDestroy() override;

private:
    enum class Phase { Idle, FirstFrame, Opening, Showing, Closing, LastFrame };
    void Begin();
    Phase phase_ = Phase::Idle;
    int type_ = 0;
    float e_ = 0, limit_ = 0;
    std::shared_ptr<engine::RenderTexture> tempRt_;
};

#pragma once
// The first level's opening, played in code when the component first runs: the monkey jumps
// from vine to vine (swaying on each but the last), rides the last vine up to the camera
// target, the camera moves in and zooms, and then the level's timeline is started by
// broadcasting "SetPlayableAsset" 0; the node then deactivates itself. Skeletal animations are
// driven through the skeletal control interface; as it reports no clip ends, a sway clip is
// taken to last `swayClipSeconds`.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"

class LevelOneOpen : public engine::Component {
    SPROUT_OBJECT(LevelOneOpen, engine::Component)
public:
    std::vector<engine::Ref<engine::Component>> rattan;  // vines' skeletal animations, climbing order
    std::vector<engine::Ref<engine::Node>> rattnPos;     // grab point of each vine
    engine::Ref<engine::Component> climMonkey;           // the monkey's skeletal animation
    engine::Ref<engine::Node> handL, handR;
    engine::Vector3 handOffsetL;
    int next = 0;
    engine::Ref<engine::Node> opCameraTarget;
    engine::Ref<engine::Camera> opCam;
    float swayClipSeconds = 0.5f;

    static void Reflect(engine::TypeBuilder<LevelOneOpen>& t);

protected:
    void OnStart() override;
    void OnTick() override;
    void OnDestroy() override;

private:
    enum class Step { Idle, FirstFrame, Climb, Jumping, Sway, WaitNext, RideUp, CameraIn, CutScene, Done };
    engine::Node* Monkey() const;
    void Play(engine::Component* skel, const char* name, bool loop);
    void StartJump();
    Step step_ = Step::Idle;
    size_t vine_ = 0;
    float wait_ = 0;
    bool jumpDone_ = false;
    float swayed2At_ = -1, standAt_ = -1;
    size_t swayVine_ = 0;
};

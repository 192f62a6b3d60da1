#pragma once
// The loading screen's loop: a walker moves right along a row of items and one item is hidden
// every `aniTime` seconds, as if eaten; when all are gone the walk starts over.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

class LoadSceneUI : public engine::Component {
    SPROUT_OBJECT(LoadSceneUI, engine::Component)
public:
    std::vector<engine::Ref<engine::RectTransform>> Lemons;
    engine::Ref<engine::RectTransform> Monkey;
    engine::Ref<engine::Component> skeletonAnimation;  // the walker's skeletal animation
    engine::Vector2 monkeyOrgX;
    float lemonTimer = 1;
    float lemonOrgTimer = 0;
    float aniTime = 0.667f;
    int lemonIndex = 0;
    float v = 0;

    void ReStart();

    static void Reflect(engine::TypeBuilder<LoadSceneUI>& t);

protected:
    void OnEnable() override;
    void OnTick() override;

private:
    bool running_ = false;
};

#pragma once
// Emits bubbles from a fixed pool at random intervals: rising, fading bubbles (NORMAL, driven by
// BubbleRise) or self-animated ones (ANIMATION, driven by BubbleUp).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
}

enum class BubbelType : int { NORMAL = 0, ANIMATION = 1 };

class BubbleCreator : public engine::Component {
    SPROUT_OBJECT(BubbleCreator, engine::Component)
public:
    float CreatTimeMax = 1;
    float CreatTimeMin = 0;
    int bubbleMaxCount = 5;
    float startPosY = -5;
    float EndPosY = 5;
    float DoFadePosY = 1.5f;
    float RiseSpeed = 1;
    bool IsRandomSpeed = false;
    float RandSpeedRange = 0;
    float minScaleValue = 0.3f;
    float maxScaleValue = 0.7f;
    std::vector<engine::Vector3> StartPosList;
    engine::Ref<engine::Node> Bubble;
    BubbelType bubbelType = BubbelType::ANIMATION;
    std::vector<engine::Ref<engine::Node>> bubblePool;
    float timer = 0;
    float creatTime = 0;

    void CreateABubble();
    void BubbleGo(engine::Node* bubble);

    static void Reflect(engine::TypeBuilder<BubbleCreator>& t);

protected:
    void OnStart() override;
    void OnTick() override;

private:
    float DrawInterval() const;
};

#pragma once
// The endless road of the road runner: segments recycled ahead of the character when it reaches
// their markers, cheese items laid out ahead of it, and the finish placed when the run ends.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}
class CharacterMove;

class RoadLoop : public engine::Component {
    SPROUT_OBJECT(RoadLoop, engine::Component)
public:
    std::vector<engine::Ref<engine::Transform>> roadList;
    std::vector<engine::Ref<engine::Transform>> arrivePosList;
    std::vector<engine::Ref<engine::Transform>> itemList;
    std::vector<engine::Ref<engine::Transform>> AccList;
    engine::Ref<engine::Transform> end;
    engine::Ref<engine::Component> smgr;
    engine::Ref<CharacterMove> cm;
    bool setCake = true;
    int tmpIndex = 0;
    bool isEnd = false;
    std::vector<float> scaleList{0.2f, 0.3f, 0.4f};

    // Spacing of recycled segments and the finish's distance beyond the last one.
    static constexpr float kSegmentStep = 26.f;
    static constexpr float kFinishStep = 52.f;

    void changeRoad(engine::Transform* arrivePos);
    void EndRoad();
    void CreatCake(float x, int isSmall);

    static void Reflect(engine::TypeBuilder<RoadLoop>& t);

private:
    bool warnedLists_ = false;
};

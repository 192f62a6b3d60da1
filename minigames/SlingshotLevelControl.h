#pragma once
// The end of a slingshot level: every frame tick it finds the nodes tagged "Pig1" and "Bird1";
// once either set is empty it waits 6 s and hands the level's star score (0 … 3, from the
// counts of the last frame tick) to the result panel FinishUi (its shared MyScore and isFinish).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
}

class SlingshotLevelControl : public engine::Component {
    SPROUT_OBJECT(SlingshotLevelControl, engine::Component)
public:
    static constexpr float kFinishDelay = 6;

    std::vector<engine::Ref<engine::Node>> Pig1s;
    std::vector<engine::Ref<engine::Node>> Bird1s;
    bool isFinish = true;

    // The score for these counts; false keeps the previous score.
    virtual bool Score(int pigs, int birds, int& score) const { return false; }
    static void Reflect(engine::TypeBuilder<SlingshotLevelControl>& t);

protected:
    void OnTick() override;

private:
    void Finish();
};

class SlingshotLevel0Control : public SlingshotLevelControl {
    SPROUT_OBJECT(SlingshotLevel0Control, SlingshotLevelControl)
public:
    static void Reflect(engine::TypeBuilder<SlingshotLevel0Control>& t);

protected:
    void OnTick() override {}
};

class SlingshotLevel1Control : public SlingshotLevelControl {
    SPROUT_OBJECT(SlingshotLevel1Control, SlingshotLevelControl)
public:
    bool Score(int pigs, int birds, int& score) const override;
    static void Reflect(engine::TypeBuilder<SlingshotLevel1Control>& t);
};

class SlingshotLevel2Control : public SlingshotLevelControl {
    SPROUT_OBJECT(SlingshotLevel2Control, SlingshotLevelControl)
public:
    bool Score(int pigs, int birds, int& score) const override;
    static void Reflect(engine::TypeBuilder<SlingshotLevel2Control>& t);
};

class SlingshotLevel3Control : public SlingshotLevelControl {
    SPROUT_OBJECT(SlingshotLevel3Control, SlingshotLevelControl)
public:
    bool Score(int pigs, int birds, int& score) const override;
    static void Reflect(engine::TypeBuilder<SlingshotLevel3Control>& t);
};

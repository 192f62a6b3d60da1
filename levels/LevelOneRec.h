#pragma once
// The first level without its opening: when it first runs and the opening node is inactive,
// the level's timeline goes on at once ("Play"). OnSup(icon) plays the interlude in which the
// monster pops up and leaves; Continue() lets it end, or hides "sicon" when none runs.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Node.h"

class LevelOneRec : public engine::Component {
    SPROUT_OBJECT(LevelOneRec, engine::Component)
public:
    engine::Ref<engine::Animator> animMonkey, animMonster, animW;
    engine::Ref<engine::Node> sceneOpen;
    bool s = false;
    engine::Ref<engine::Component> skelMonkey, skelIcon;  // for the scene's own use

    void OnSup(engine::Node* icon);
    void Continue();
    void Test();
    void Test(std::string text);
    // Whether an interlude runs (the routine handle of the original, none when idle).
    bool GetCSup() const { return step_ != Step::Idle && step_ != Step::Waiting; }
    bool InterludeRunning() const { return step_ != Step::Idle; }

    static void Reflect(engine::TypeBuilder<LevelOneRec>& t);

protected:
    void OnStart() override;
    void OnTick() override;

private:
    enum class Step { Idle, Up, MonkeySup, MonsterShown, MonsterUp, MonsterLeaves, Waiting };
    Step step_ = Step::Idle;
    float wait_ = 0;
    engine::Vector3 monsterAt_;
};

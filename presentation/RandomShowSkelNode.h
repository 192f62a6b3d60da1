#pragma once
// A blinking element of a skeleton: every 2 seconds it closes (animation `aniNameClose` on
// track 0) and opens again (`aniNameOpen`), each opening showing or hiding slot `nodeName` at
// random. The chain of delayed calls stops when the component is destroyed.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/skeletal/SkeletonSprite.h"

class RandomShowSkelNode : public engine::Component {
    SPROUT_OBJECT(RandomShowSkelNode, engine::Component)
public:
    void DoClose();
    void DoOpen();

    std::string nodeName;
    std::string aniNameClose;
    std::string aniNameOpen;
    engine::Ref<engine::skeletal::SkeletonSprite> skelAnim;
    int slot = -1;  // index of the found slot
    engine::Color curColor = engine::Color::White();

    // Seeds the draws of every blinking element (runs replay exactly).
    static void SetRandomSeed(uint32_t seed);
    static void Reflect(engine::TypeBuilder<RandomShowSkelNode>& t);

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    void Play(const std::string& name);
};

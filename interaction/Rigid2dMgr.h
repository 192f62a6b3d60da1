#pragma once
// Scatters Amout random copies of the children of "Sample" under "Pool", one every 0.05 s,
// each pushed by a force of (1, 1) through its RigidBodyBhv, turned to a random whole angle
// (0..179 degrees about z) and placed at random in a Range-sized box centred on the pool.
#include <random>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class Rigid2dMgr : public engine::Component {
    SPROUT_OBJECT(Rigid2dMgr, engine::Component)
public:
    engine::Ref<engine::Node> Sample;
    engine::Ref<engine::Node> Pool;
    engine::Vector2 Range{1200, 600};  // Editor
    int Amout = 20;                    // Editor

    static constexpr float kInterval = 0.05f;

    // Makes one copy now; false when there is nothing to copy (an error line).
    bool MakeCopy();
    int Made() const { return made_; }

    static void Reflect(engine::TypeBuilder<Rigid2dMgr>& t);

protected:
    void OnStart() override;
    void OnTick() override;

private:
    int made_ = 0;
    double nextAt_ = 0;
    bool running_ = false;
    std::mt19937 rng_{0x2D2D2Du};
};

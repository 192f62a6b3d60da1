#pragma once
// The five-step rotation wiggle of wrong answers and shakes: tweens of the node's rotation to
// the angles (0, 0, z) the shortest way, each started when the previous one completes:
//   z = 10 in 0.04 s, -10 in 0.08 s, 8 in 0.06 s, -8 in 0.06 s, 0 in 0.04 s.
// The chain holds the node weakly and ends quietly when the node goes, when the node's tweens
// are killed (the step running is not followed by the next), and when they are killed with
// completion (the step running jumps to its end, and the chain stops there).
#include <functional>

namespace engine {
class Transform;
}

class LuaCallWiggle {
public:
    // Starts the chain; `onLastStep` runs when the fifth step has started.
    static void Start(engine::Transform* trans, std::function<void()> onLastStep = {});

    struct Step {
        float z;
        float seconds;
    };
    static constexpr Step kSteps[] = {{10, 0.04f}, {-10, 0.08f}, {8, 0.06f}, {-8, 0.06f}, {0, 0.04f}};
    static constexpr float kLength = 0.28f;  // the five steps together
};

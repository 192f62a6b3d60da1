#pragma once
// Plays the start arrow's looping animation "ArrowTip" through the script facade's PlayAnim
// (skeletal or frame animation, whichever the tip has); without the facade entry, through the
// node's frame animation directly.
namespace engine {
class Transform;
}

class DrawPanelTip {
public:
    static void PlayArrow(engine::Transform* tip) { Play(tip, "ArrowTip"); }
    // Any looping animation of a tip by name.
    static void Play(engine::Transform* tip, const char* name);
};

#pragma once
// Small option types of tweens.
#include <cstdint>

namespace engine {

// How a tween with more than one play repeats: from the start again, or back and forth.
enum class LoopType : uint8_t { Restart = 0, Yoyo = 1 };

// Rotations: the shortest way between the two orientations, or through every angle between the
// two sets of Euler angles (turns of more than 360 degrees allowed).
enum class RotateMode : uint8_t { Shortest = 0, FullWay = 1 };

enum class PathType : uint8_t { Linear = 0, CatmullRom = 1 };

enum class TweenSpace : uint8_t { World = 0, Local = 1 };

// Look-at constraint, numbered as scripts pass it. The named component of the direction to the
// point is ignored, so the node turns only about the other axes (Y keeps it upright).
enum class AxisConstraint : uint8_t { None = 0, X = 2, Y = 4, Z = 8, W = 16 };

}  // namespace engine

#pragma once
// API environment.
enum class Environment : int { Release = 0, PreRelease = 1, Debug = 2 };

#pragma once
// `sprout-pack --init DIR`: writes the tutorial's small game (docs/tutorial.md) into a new or
// empty folder: two scenes, their scripts, a picture, a sound and a replay that plays it.
#include <map>
#include <string>

namespace sprout {

class StarterContent {
public:
    // Path inside the folder -> bytes.
    static std::map<std::string, std::string> Files();
    // false with `error` when DIR holds files already or a file cannot be written.
    static bool Write(const std::string& dir, std::string& error);
    // A five-pointed star, 128 pixels a side, as PNG bytes.
    static std::string StarPng();
    // A short pop: 16-bit mono WAV bytes.
    static std::string PopWav();
};

}  // namespace sprout

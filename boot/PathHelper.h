#pragma once
// Content folders of the application.
#include <string>

class PathHelper {
public:
    // The persistent data folder followed by "/game/": where downloaded bundle sets live.
    static std::string AppHotfixResPath();
    // The packaged read-only assets folder.
    static std::string AppResPath();
    static std::string AppResPath4Web();
};

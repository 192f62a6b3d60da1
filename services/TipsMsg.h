#pragma once
// One toast waiting in the UI manager's queue: its text and its display time (0: automatic).
#include <string>

class TipsMsg {
public:
    TipsMsg(std::string ct, float t) : msg(std::move(ct)), time(t) {}
    std::string msg;
    float time = 0;
};

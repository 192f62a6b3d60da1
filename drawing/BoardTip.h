#pragma once
// Where the boards' tips go: the UI manager's tip when one is installed (Show), else a log line
// "tip: <text>", so a board's verdict is never lost.
#include <functional>
#include <string>

class BoardTip {
public:
    using Handler = std::function<void(const std::string& text, int kind)>;
    static void Install(Handler h);
    static void Show(const std::string& text, int kind);
};

#pragma once
// An exception that carries more than its message: a script error's stack traceback. Layers
// that catch errors of callbacks (UI listeners, tweens) report the traceback without knowing
// the script runtime.
#include <exception>
#include <string>

namespace engine {

class TracedError {
public:
    virtual ~TracedError() = default;
    virtual const std::string& Traceback() const = 0;
};

// what() plus, for a TracedError with a traceback, a line break and the traceback.
inline std::string DescribeError(const std::exception& e) {
    std::string text = e.what();
    if (auto* traced = dynamic_cast<const TracedError*>(&e); traced && !traced->Traceback().empty())
        text += "\n" + traced->Traceback();
    return text;
}

}  // namespace engine

#pragma once
// Drives the frame loop of a headless test world until something happened, bounded by real time.
#include <functional>
#include <stdexcept>

#include "engine/async/Future.h"
#include "engine/async/Task.h"

namespace test_support {

// A fresh world on a virtual clock, with the main-thread queue and the HTTP pump installed.
void ResetWorld();

// Runs frames until `done` is true or `maxSeconds` of real time passed; returns `done()`.
// Between frames it waits briefly for network activity instead of spinning.
bool RunFrames(const std::function<bool()>& done, double maxSeconds = 10.0);
// Runs `frames` frames.
void RunFrameCount(int frames);

template <class T>
T Await(const engine::Future<T>& f, double maxSeconds = 10.0) {
    if (!RunFrames([&] { return f.IsDone(); }, maxSeconds)) throw std::runtime_error("future did not settle in time");
    return f.Result();
}

template <class T>
decltype(auto) Await(engine::Task<T>& t, double maxSeconds = 10.0) {
    if (!RunFrames([&] { return t.IsDone(); }, maxSeconds)) throw std::runtime_error("task did not finish in time");
    return t.Result();
}

}  // namespace test_support

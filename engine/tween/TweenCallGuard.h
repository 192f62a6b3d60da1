#pragma once
// Calling tween callbacks safely. Library-internal.
#include <exception>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/TracedError.h"

namespace engine::tween_detail {

// Time comparisons allow for the rounding of summed frame steps, so a 0.5 s tween on a
// 1/60 s clock ends on frame 30, not 31.
constexpr float kTimeEps = 1e-5f;

// A throwing callback (a script error, say) is logged where the tween runs it; the update goes on.
template <class F>
void Guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string("tween ") + what + ": " + DescribeError(e));
    } catch (...) {
        Log::Error(std::string("tween ") + what + ": unknown error");
    }
}

// Calls a stored delegate without holding a reference into storage the call may move or change:
// the delegate is moved out, called, and put back unless the call stored another. `slot` finds
// the storage again (nullptr once its tween is gone).
template <class D, class Slot, class... A>
void CallStored(Slot slot, const char* what, A... args) {
    D* place = slot();
    if (!place || !*place) return;
    D cb = std::move(*place);
    *place = D{};
    Guarded(what, [&] { cb(args...); });
    if (D* again = slot(); again && !*again) *again = std::move(cb);
}

}  // namespace engine::tween_detail

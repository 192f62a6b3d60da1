/*
 * Keeps pending steps in an unsorted vector and scans it afresh for the earliest due one after
 * each call, since a running step may add or cancel entries.
 */
#include "drawing/StepScheduler.h"

#include <algorithm>
#include <cmath>

void StepScheduler::After(double now, double delay, Step step) {
    if (!step) return;
    // Written as a negated test because NaN fails every comparison and would slip past delay < 0.
    if (!(delay > 0)) delay = 0;
    steps_.push_back({now + delay, next_++, std::move(step)});
}

void StepScheduler::Run(double now) {
    if (steps_.empty()) return;
    const uint64_t generation = generation_;
    const uint64_t limit = next_;  // steps scheduled while running wait for the next Run
    for (;;) {
        auto due = steps_.end();
        for (auto it = steps_.begin(); it != steps_.end(); ++it) {
            if (it->order >= limit || it->due > now + 1e-9) continue;
            if (due == steps_.end() || it->due < due->due || (it->due == due->due && it->order < due->order)) due = it;
        }
        if (due == steps_.end()) return;
        // The step is moved out and its entry erased before the call, because the step may itself
        // change steps_ and so invalidate the iterator.
        Step step = std::move(due->step);
        steps_.erase(due);
        step();
        if (generation != generation_) return;  // cancelled by the step
    }
}

void StepScheduler::CancelAll() {
    steps_.clear();
    ++generation_;
}

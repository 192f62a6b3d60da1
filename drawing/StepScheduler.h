#pragma once
// Delayed steps owned by one component, on game time: scheduled with a delay, run from the
// owner's frame tick in due order, all cancelled at once. Used where a Part says the delays
// "belong to the component", so stopping or destroying it ends them.
#include <cstdint>
#include <functional>
#include <vector>

class StepScheduler {
public:
    using Step = std::function<void()>;
    // Runs `step` once `delay` seconds of game time after `now` (a negative or NaN delay is 0).
    void After(double now, double delay, Step step);
    // Runs every step due at `now`, in due order (ties in scheduling order). Steps may schedule
    // or cancel others; a step scheduled for now runs in the next Run.
    void Run(double now);
    void CancelAll();
    bool Empty() const { return steps_.empty(); }
    size_t Size() const { return steps_.size(); }

private:
    struct Entry {
        double due;
        uint64_t order;
        Step step;
    };
    std::vector<Entry> steps_;
    uint64_t next_ = 0;
    uint64_t generation_ = 0;
};

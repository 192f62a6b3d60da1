#pragma once
// Where frame time comes from: the real clock for windowed runs, a virtual clock with a fixed
// step for headless runs and tests (so "0.5 s, 1.0 s, 1.5 s" are exact).
#include <chrono>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the clock started; advances by one frame when Advance is called.
    virtual double Now() const = 0;
    virtual void Advance() = 0;
    virtual bool IsVirtual() const = 0;
};

class RealClock : public Clock {
public:
    RealClock();
    double Now() const override;
    void Advance() override {}
    bool IsVirtual() const override { return false; }

private:
    std::chrono::steady_clock::time_point start_;
};

class VirtualClock : public Clock {
public:
    explicit VirtualClock(double step = 1.0 / 60.0) : step_(step) {}
    double Now() const override { return now_; }
    void Advance() override { now_ += step_; }
    bool IsVirtual() const override { return true; }
    void SetStep(double step) { step_ = step; }
    double Step() const { return step_; }
    void AdvanceBy(double seconds) { now_ += seconds; }

private:
    double step_;
    double now_ = 0;
};

}  // namespace engine

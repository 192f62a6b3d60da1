#pragma once
// Runs the registered benchmarks and prints, for each subject/baseline pair, the ratio of their
// times measured in this run:  "static_call ratio: 1.12 (target <= 1.3)".
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace sprout_bench {

struct RatioPair {
    const char* label;     // printed name
    const char* subject;   // benchmark names as registered
    const char* baseline;
    double target;         // at most (at least when `atLeast`)
    bool atLeast = false;  // a rate: subject time is the baseline's work, baseline the subject's
};

class TimeCapture : public benchmark::ConsoleReporter {
public:
    enum class Clock { Cpu, Wall };
    explicit TimeCapture(Clock clock = Clock::Cpu) : clock_(clock) {}

    // Keeps the best time of each benchmark over its repetitions: other load on the machine
    // only ever makes a run slower.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            double t = clock_ == Clock::Wall ? r.GetAdjustedRealTime() : r.GetAdjustedCPUTime();
            auto [it, added] = times.emplace(r.run_name.function_name, t);
            if (!added && t < it->second) it->second = t;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;

private:
    Clock clock_;
};

// Runs the benchmarks named on the command line (all by default) and prints the ratio lines.
inline int RunAndPrintRatios(int* argc, char** argv, TimeCapture::Clock clock, const std::vector<RatioPair>& pairs) {
    benchmark::Initialize(argc, argv);
    TimeCapture capture(clock);
    benchmark::RunSpecifiedBenchmarks(&capture);
    for (const RatioPair& p : pairs) {
        auto s = capture.times.find(p.subject);
        auto b = capture.times.find(p.baseline);
        if (s == capture.times.end() || b == capture.times.end() || b->second <= 0) continue;
        double ratio = s->second / b->second;
        bool met = p.atLeast ? ratio >= p.target : ratio <= p.target;
        std::printf("%s ratio: %.2f (target %s %.1f)%s\n", p.label, ratio, p.atLeast ? ">=" : "<=", p.target,
                    met ? "" : (p.atLeast ? "  UNDER" : "  OVER"));
    }
    benchmark::Shutdown();
    return 0;
}

// Unless told otherwise on the command line, each benchmark runs 7 times, interleaved with the
// others, so a subject and its baseline see the same machine.
inline int RunAndReport(int argc, char** argv, const std::vector<RatioPair>& pairs,
                        TimeCapture::Clock clock = TimeCapture::Clock::Cpu) {
    std::vector<char*> args(argv, argv + argc);
    static char repetitions[] = "--benchmark_repetitions=7";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    bool custom = false;
    for (int i = 1; i < argc; ++i) custom |= std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
    if (!custom) {
        args.insert(args.begin() + 1, repetitions);
        args.insert(args.begin() + 2, interleave);
    }
    int count = static_cast<int>(args.size());
    return RunAndPrintRatios(&count, args.data(), clock, pairs);
}

}  // namespace sprout_bench

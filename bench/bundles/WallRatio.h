#pragma once
// Runs the registered benchmarks and prints, for each subject/baseline pair, the ratio of their
// best wall-clock times in this run: "bundle_set_download ratio: 1.21 (target <= 1.5)".
// For subjects that wait on other processes (servers, command-line tools), where the CPU time of
// the benchmark thread says nothing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace sprout_bench {

struct WallPair {
    const char* label;
    const char* subject;
    const char* baseline;
    double target;  // at most
};

class WallCapture : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            double t = r.GetAdjustedRealTime();
            auto [it, added] = times.emplace(r.run_name.function_name, t);
            if (!added && t < it->second) it->second = t;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

inline int RunAndReportWall(int argc, char** argv, const std::vector<WallPair>& pairs) {
    benchmark::Initialize(&argc, argv);
    WallCapture capture;
    benchmark::RunSpecifiedBenchmarks(&capture);
    for (const WallPair& p : pairs) {
        auto s = capture.times.find(p.subject);
        auto b = capture.times.find(p.baseline);
        if (s == capture.times.end() || b == capture.times.end() || b->second <= 0) continue;
        double ratio = s->second / b->second;
        std::printf("%s ratio: %.2f (target <= %.1f)%s\n", p.label, ratio, p.target, ratio <= p.target ? "" : "  OVER");
    }
    benchmark::Shutdown();
    return 0;
}

}  // namespace sprout_bench

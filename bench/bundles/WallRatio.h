#pragma once
// Runs the registered benchmarks and prints, for each subject/baseline pair, the ratio of their
// best wall-clock times in this run: "bundle_set_download ratio: 1.21 (target <= 1.5)".
// For subjects that wait on other processes (servers, command-line tools), where the CPU time of
// the benchmark thread says nothing.
#include <vector>

#include "BenchRatio.h"

namespace sprout_bench {

using WallPair = RatioPair;

inline int RunAndReportWall(int argc, char** argv, const std::vector<WallPair>& pairs) {
    return RunAndPrintRatios(&argc, argv, TimeCapture::Clock::Wall, pairs);
}

}  // namespace sprout_bench

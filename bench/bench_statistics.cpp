// What the statistics of a fit cost: the Fit command on the 9999 points of BenchData.h, at
// half-window 50 in Smooth mode, with and without the statistics (stats 0 or 1), for the four
// kinds of fit ("robust" is the Robust iter setting). "faults" counts a fit's page faults, which
// can cost over ten microseconds each on a virtual machine. At scale: polynomial mode on a million
// points of the same formula, degrees 3 and 6, Robust iter 0 and 10, with and without the
// statistics (bench/compare_numpy.py sets these beside numpy.polyfit).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <vector>

#include "BenchData.h"
#include "core/fitting/FitRequest.h"

namespace {

using vantrel::bench::kBenchPoints;
using vantrel::bench::MakeBenchData;

// Page faults of the process so far: a fit that takes fresh pages each time (memory the C library
// gave back to the system between fits) pays for every one of them.
double PageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_minflt + usage.ru_majflt);
}

// The Fit command on `points` points; arguments polynomial, robust, degree, stats from `first` on.
void RunFitOn(benchmark::State& state, int points, int first) {
    vantrel::FitParameters parameters;
    parameters.nMode = state.range(first) == 1 ? vantrel::kModePolynomial : vantrel::kModeSmooth;
    parameters.nRobustIter = static_cast<int>(state.range(first + 1));
    parameters.nDegree = static_cast<int>(state.range(first + 2));
    parameters.nHalfWindow = 50;
    const bool statistics = state.range(first + 3) != 0;
    const auto data = MakeBenchData(points);
    std::vector<double> fitted(static_cast<std::size_t>(points));
    // As in the window, a fit's statistics write into the arrays of an earlier one.
    vantrel::FitOutcome outcome;
    const double faultsBefore = PageFaults();
    for (auto _ : state) {
        vantrel::FitStatistics* const earlier = outcome.statistics ? &*outcome.statistics : nullptr;
        outcome = vantrel::RunFit(parameters, points, data.x.data(), data.y.data(), fitted.data(), statistics,
                                  nullptr, vantrel::StopLeaves::Untouched, earlier);
        benchmark::DoNotOptimize(fitted.data());
        benchmark::DoNotOptimize(outcome.statistics.has_value());
    }
    state.counters["faults"] =
        benchmark::Counter(PageFaults() - faultsBefore, benchmark::Counter::kAvgIterations);
}

void BM_Fit(benchmark::State& state) { RunFitOn(state, kBenchPoints, 0); }
void BM_FitAtScale(benchmark::State& state) { RunFitOn(state, static_cast<int>(state.range(0)), 1); }

BENCHMARK(BM_Fit)
    ->ArgNames({"polynomial", "robust", "degree", "stats"})
    ->ArgsProduct({{0}, {0, 3, 10, -1}, {1, 2}, {0, 1}})
    ->ArgsProduct({{1}, {0, 10, -1}, {2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_FitAtScale)
    ->ArgNames({"points", "polynomial", "robust", "degree", "stats"})
    ->ArgsProduct({{1000000}, {1}, {0, 10}, {3, 6}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace

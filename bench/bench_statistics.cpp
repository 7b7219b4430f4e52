// What the statistics of a fit cost: the Fit command on the 9999 points of BenchData.h, at
// half-window 50 in Smooth mode, with and without the statistics (stats 0 or 1), for the four
// kinds of fit ("robust" is the Robust iter setting).
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchData.h"
#include "core/fitting/FitRequest.h"

namespace {

using vantrel::bench::kBenchPoints;
using vantrel::bench::MakeBenchData;

void BM_Fit(benchmark::State& state) {
    vantrel::FitParameters parameters;
    parameters.nMode = state.range(0) == 1 ? vantrel::kModePolynomial : vantrel::kModeSmooth;
    parameters.nRobustIter = static_cast<int>(state.range(1));
    parameters.nDegree = static_cast<int>(state.range(2));
    parameters.nHalfWindow = 50;
    const bool statistics = state.range(3) != 0;
    const auto data = MakeBenchData();
    std::vector<double> fitted(kBenchPoints);
    for (auto _ : state) {
        const vantrel::FitOutcome outcome = vantrel::RunFit(parameters, kBenchPoints, data.x.data(),
                                                            data.y.data(), fitted.data(), statistics);
        benchmark::DoNotOptimize(fitted.data());
        benchmark::DoNotOptimize(outcome.statistics.has_value());
    }
}

BENCHMARK(BM_Fit)
    ->ArgNames({"polynomial", "robust", "degree", "stats"})
    ->ArgsProduct({{0}, {0, 3, 10, -1}, {1, 2}, {0, 1}})
    ->ArgsProduct({{1}, {0, 10, -1}, {2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace

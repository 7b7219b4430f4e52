// The Fit command on 100 points as the Python module makes it (a progress object for Ctrl+C,
// the values written into the caller's array, no statistics): bench/compare_python.py takes
// this from the time of a call to vantrel.smooth or vantrel.polynomial, and what remains is the
// module's own cost. "polynomial" and "robust" as in bench_statistics.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchData.h"
#include "core/fitting/FitRequest.h"

namespace {

constexpr int kCallPoints = 100;

void BM_FitHundred(benchmark::State& state) {
    vantrel::FitParameters parameters;
    parameters.nMode = state.range(0) == 1 ? vantrel::kModePolynomial : vantrel::kModeSmooth;
    parameters.nRobustIter = static_cast<int>(state.range(1));
    const auto data = vantrel::bench::MakeBenchData(kCallPoints);
    std::vector<double> fitted(kCallPoints);
    for (auto _ : state) {
        vantrel::FitProgress progress;
        const vantrel::FitOutcome outcome =
            vantrel::RunFit(parameters, kCallPoints, data.x.data(), data.y.data(), fitted.data(), false,
                            &progress, vantrel::StopLeaves::Anything);
        benchmark::DoNotOptimize(fitted.data());
        benchmark::DoNotOptimize(outcome.nonFinite);
    }
}

BENCHMARK(BM_FitHundred)
    ->ArgNames({"polynomial", "robust"})
    ->Args({0, 10})
    ->Args({1, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

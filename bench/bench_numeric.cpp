// Polynomial mode on 9999 points: the least-squares fit alone, the 10 bisquare rounds of
// FitPolynomialReweighted, and the iterated robust fit.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchData.h"
#include "PolyFit.h"
#include "RobustPolyFit.h"

namespace {

using vantrel::bench::kBenchPoints;
using vantrel::bench::MakeBenchData;

void BM_PolyFit(benchmark::State& state) {
    const int degree = static_cast<int>(state.range(0));
    const auto data = MakeBenchData();
    const vantrel::Vec x(data.x.data(), kBenchPoints), y(data.y.data(), kBenchPoints);
    const vantrel::Vec t = vantrel::ToScaledVariable(x, vantrel::ChangeOfVariableAboutMean(x));
    const vantrel::Vec w(kBenchPoints, 0.5);
    for (auto _ : state) {
        vantrel::Vec c = vantrel::PolyFit(t, y, degree, w);
        benchmark::DoNotOptimize(c.data());
    }
}

void BM_FitPolynomialReweighted10(benchmark::State& state) {
    const int degree = static_cast<int>(state.range(0));
    const auto data = MakeBenchData();
    std::vector<double> fitted(kBenchPoints), coefficients(degree + 1);
    for (auto _ : state) {
        vantrel::FitPolynomialReweighted(kBenchPoints, data.x.data(), data.y.data(), fitted.data(), coefficients.data(),
                                         degree, 10);
        benchmark::DoNotOptimize(fitted.data());
    }
}

void BM_FitPolynomialRobust(benchmark::State& state) {
    const int degree = static_cast<int>(state.range(0));
    const auto data = MakeBenchData();
    std::vector<double> fitted(kBenchPoints), coefficients(degree + 1);
    for (auto _ : state) {
        vantrel::FitPolynomialRobust(kBenchPoints, data.x.data(), data.y.data(), fitted.data(), coefficients.data(),
                                     degree);
        benchmark::DoNotOptimize(fitted.data());
    }
}

}  // namespace

BENCHMARK(BM_PolyFit)->Arg(1)->Arg(3)->Arg(6)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FitPolynomialReweighted10)->Arg(1)->Arg(3)->Arg(6)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FitPolynomialRobust)->Arg(1)->Arg(3)->Arg(6)->Unit(benchmark::kMicrosecond);

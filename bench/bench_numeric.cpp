// Polynomial mode on 9999 points: the least-squares fit alone, the 10 bisquare rounds of
// FitPolynomialReweighted, and the iterated robust fit.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchData.h"
#include "core/numeric/PolyFit.h"
#include "core/numeric/RobustPolyFit.h"

namespace {

using vantrel::bench::kBenchPoints;
using vantrel::bench::MakeBenchData;

// Timed alone: the change of variable and the weights are built once before the loop, so each
// iteration costs one PolyFit call at the argument's degree on the same 9999 points.
void BM_PolyFit(benchmark::State& state) {
    const int degree = static_cast<int>(state.range(0));
    const auto data = MakeBenchData();
    const vantrel::Vec x(data.x.data(), kBenchPoints), y(data.y.data(), kBenchPoints);
    const vantrel::Vec t = vantrel::ToScaledVariable(x, vantrel::ChangeOfVariableAboutMean(x));
    // The same weight, 0.5, for every point.
    const vantrel::Vec w(kBenchPoints, 0.5);
    for (auto _ : state) {
        vantrel::Vec c = vantrel::PolyFit(t, y, degree, w);
        benchmark::DoNotOptimize(c.data());
    }
}

// Times one entry routine of polynomial mode on the benchmark data, degree from the argument.
template <class Entry>
void TimeEntry(benchmark::State& state, Entry entry) {
    const int degree = static_cast<int>(state.range(0));
    const auto data = MakeBenchData();
    // Buffers are allocated once outside the loop, so allocation is not timed; the coefficients
    // get degree + 1 slots, 7 at degree 6.
    std::vector<double> fitted(kBenchPoints), coefficients(degree + 1);
    for (auto _ : state) {
        entry(data.x.data(), data.y.data(), fitted.data(), coefficients.data(), degree);
        benchmark::DoNotOptimize(fitted.data());
    }
}

void BM_FitPolynomialReweighted10(benchmark::State& state) {
    TimeEntry(state, [](const double* x, const double* y, double* f, double* c, int degree) {
        // The last argument is the number of bisquare rounds, fixed at 10 here.
        vantrel::FitPolynomialReweighted(kBenchPoints, x, y, f, c, degree, 10);
    });
}

void BM_FitPolynomialRobust(benchmark::State& state) {
    TimeEntry(state, [](const double* x, const double* y, double* f, double* c, int degree) {
        // Same data, buffers and degrees as the ten-round version, so the two rows compare
        // directly at each degree.
        vantrel::FitPolynomialRobust(kBenchPoints, x, y, f, c, degree);
    });
}

}  // namespace

// All three run at degrees 1, 3 and 6, so each degree's results line up across the three.
BENCHMARK(BM_PolyFit)->Arg(1)->Arg(3)->Arg(6)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FitPolynomialReweighted10)->Arg(1)->Arg(3)->Arg(6)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FitPolynomialRobust)->Arg(1)->Arg(3)->Arg(6)->Unit(benchmark::kMicrosecond);

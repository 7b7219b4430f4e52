// Smooth mode on the 9999 points of BenchData.h: SmoothLocalReweighted for half-windows 3 to
// 4999, degrees 1 and 2, 0 to 10 rounds; beside it its plain reference SmoothLocalReweightedPlain
// on one thread (half-windows 3 to 500), and the fast one on one thread for the same cases;
// SmoothLocalRobust for half-windows 3 to 500. At scale: SmoothLocalReweighted on 100,000 and
// 1,000,000 points of the same formula.
// `bench_smoothing --write-data=FILE [--points=N]` writes the points (9999 unless N is given)
// for bench/compare_r.sh and exits.
#include <benchmark/benchmark.h>
#include <hwy/targets.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "BenchData.h"
#include "core/smoothing/SmoothLocalReweighted.h"
#include "core/smoothing/SmoothLocalReweightedPlain.h"
#include "core/smoothing/SmoothLocalRobust.h"

namespace {

using vantrel::bench::kBenchPoints;
using vantrel::bench::MakeBenchData;

// Arguments h, degree, rounds from `first` on; threads 0 is all cores.
template <class Smoother>
void RunSmootherOn(benchmark::State& state, Smoother smooth, int points, int first, int threads) {
    vantrel::ReweightedSmoothing how;
    how.window = 2 * static_cast<int>(state.range(first)) + 1;
    how.degree = static_cast<int>(state.range(first + 1));
    how.rounds = static_cast<int>(state.range(first + 2));
    how.threads = threads;
    const auto data = MakeBenchData(points);
    std::vector<double> out(static_cast<std::size_t>(points));
    for (auto _ : state) {
        smooth(points, data.x.data(), data.y.data(), out.data(), how);
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_SmoothLocalReweighted(benchmark::State& state) {
    RunSmootherOn(state, vantrel::SmoothLocalReweighted, kBenchPoints, 0, 0);
}
void BM_SmoothLocalReweightedAtScale(benchmark::State& state) {
    RunSmootherOn(state, vantrel::SmoothLocalReweighted, static_cast<int>(state.range(0)), 1, 0);
}
// The fast smoother on one thread, against its plain reference on the same points.
void BM_SmoothLocalReweightedOneThread(benchmark::State& state) {
    RunSmootherOn(state, vantrel::SmoothLocalReweighted, kBenchPoints, 0, 1);
}
void BM_SmoothLocalReweightedPlain(benchmark::State& state) {
    RunSmootherOn(state, vantrel::SmoothLocalReweightedPlain, kBenchPoints, 0, 1);
}

void BM_SmoothLocalRobust(benchmark::State& state) {
    const int h = static_cast<int>(state.range(0));
    const int degree = static_cast<int>(state.range(1));
    const auto data = MakeBenchData();
    std::vector<double> out(kBenchPoints);
    for (auto _ : state) {
        vantrel::SmoothLocalRobust(kBenchPoints, data.x.data(), data.y.data(), out.data(), 2 * h + 1, degree);
        benchmark::DoNotOptimize(out.data());
    }
}

// Both cores work: wall-clock time is what the user waits for; the CPU column counts both
// threads, which tells more than the wall clock on a busy machine.
BENCHMARK(BM_SmoothLocalReweighted)
    ->ArgNames({"h", "degree", "rounds"})
    ->ArgsProduct({{3, 50, 500, 4999}, {1, 2}, {0, 3, 10}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_SmoothLocalReweightedAtScale)
    ->ArgNames({"points", "h", "degree", "rounds"})
    ->ArgsProduct({{100000, 1000000}, {50}, {1}, {3}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_SmoothLocalReweightedOneThread)
    ->ArgNames({"h", "degree", "rounds"})
    ->ArgsProduct({{3, 50, 500}, {1, 2}, {3}})
    ->Args({3, 1, 10})  // the case against R whose wall clock is closest to a thread's start-up
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmoothLocalReweightedPlain)
    ->ArgNames({"h", "degree", "rounds"})
    ->ArgsProduct({{3, 50, 500}, {1, 2}, {3}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmoothLocalRobust)
    ->ArgNames({"h", "degree"})
    ->ArgsProduct({{3, 50, 500}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

int WriteData(const char* path, int points) {
    std::FILE* f = std::fopen(path, "w");
    if (f == nullptr) {
        std::perror(path);
        return 1;
    }
    const auto data = MakeBenchData(points);
    for (int i = 0; i < points; ++i) std::fprintf(f, "%.17g\t%.17g\n", data.x[i], data.y[i]);
    return std::fclose(f) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    constexpr const char* kWriteData = "--write-data=";
    constexpr const char* kPoints = "--points=";
    const char* path = nullptr;
    int points = kBenchPoints;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kWriteData, std::strlen(kWriteData)) == 0)
            path = argv[i] + std::strlen(kWriteData);
        if (std::strncmp(argv[i], kPoints, std::strlen(kPoints)) == 0)
            points = std::atoi(argv[i] + std::strlen(kPoints));
    }
    // --lanes=2|4|8: the smoother's vectors as on a machine without anything wider.
    constexpr const char* kLanes = "--lanes=";
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], kLanes, std::strlen(kLanes)) == 0) {
            const int lanes = std::atoi(argv[i] + std::strlen(kLanes));
            hwy::SetSupportedTargetsForTest(lanes == 8 ? HWY_AVX3 : lanes == 4 ? HWY_AVX2 : HWY_EMU128);
            if (vantrel::SmoothingLanes() != lanes) {
                std::fprintf(stderr, "%d lanes are not to be had here\n", lanes);
                return 1;
            }
            for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];  // taken
            --argc;
            break;
        }
    if (path != nullptr) {
        if (points < 1) {
            std::fprintf(stderr, "--points needs a positive count\n");
            return 1;
        }
        return WriteData(path, points);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Data in and out on the 9999 points of BenchData.h: the data-file reader on a 9999-line file,
// the paste parser on the same text, and the results text of three columns; then the reader's
// throughput in MB/s on a million lines of plain numbers, from disk and from memory, and on
// the same points as semicolon-separated decimal commas. The reader parses on all cores, so
// MB/s is by the wall clock and CPU time is the process's; under `taskset -c 0` MB/s is that
// of one core. `bench_reader --read-file=PATH` adds BM_ReadFile: the reader on that file alone
// (bench/compare_fread.py).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "BenchData.h"
#include "core/io/DataFileReader.h"
#include "core/io/PasteParser.h"
#include "core/io/ResultsText.h"

namespace {

using vantrel::bench::kBenchPoints;
using vantrel::bench::MakeBenchData;

std::string BenchText() {
    const auto data = MakeBenchData();
    return "x y\n" +
           vantrel::ResultsText(kBenchPoints, data.x.data(), data.y.data(), nullptr, vantrel::LineEnd::CrLf);
}

// The 9999-line file, written once and removed when the program ends.
struct BenchFile {
    std::string path;
    BenchFile() {
        char pattern[] = "/tmp/vantrel-bench-reader-XXXXXX";
        const int fd = mkstemp(pattern);
        const std::string text = BenchText();
        if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::abort();
        close(fd);
        path = pattern;
    }
    ~BenchFile() { unlink(path.c_str()); }
};

const std::string& BenchFilePath() {
    static const BenchFile file;
    return file.path;
}

void BM_LoadDataFile(benchmark::State& state) {
    const std::string& path = BenchFilePath();
    for (auto _ : state) {
        const vantrel::LoadOutcome outcome = vantrel::LoadDataFile(path);
        if (outcome.x.size() != static_cast<std::size_t>(kBenchPoints)) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(outcome.x.data());
    }
}
BENCHMARK(BM_LoadDataFile)->Unit(benchmark::kMillisecond);

void BM_ReadDataText(benchmark::State& state) {
    const std::string text = BenchText();
    for (auto _ : state) {
        const vantrel::LoadOutcome outcome = vantrel::ReadDataText(text);
        benchmark::DoNotOptimize(outcome.x.data());
    }
}
BENCHMARK(BM_ReadDataText)->Unit(benchmark::kMillisecond);

void BM_ParsePaste(benchmark::State& state) {
    const std::string text = BenchText();
    for (auto _ : state) {
        const vantrel::LoadOutcome outcome = vantrel::ParsePaste(vantrel::ClipboardStatus::TextOk, text);
        if (outcome.x.size() != static_cast<std::size_t>(kBenchPoints)) state.SkipWithError("paste failed");
        benchmark::DoNotOptimize(outcome.x.data());
    }
}
BENCHMARK(BM_ParsePaste)->Unit(benchmark::kMillisecond);

// A million lines "X\tY" of plain numbers, "%lf"-style as ResultsText writes them, under a header.
std::string MillionLines(bool decimalCommas) {
    std::string text = decimalCommas ? "x;y\n" : "x\ty\n";
    char line[64];
    for (int i = 0; i < 1000000; ++i) {
        const double x = i * 0.001, y = 2.5 + 1e-3 * static_cast<double>((i * 7919LL) % 10007);
        std::snprintf(line, sizeof line, "%f\t%f\n", x, y);
        if (decimalCommas) {
            for (char* c = line; *c != '\0'; ++c) {
                if (*c == '.')
                    *c = ',';
                else if (*c == '\t')
                    *c = ';';
            }
        }
        text += line;
    }
    return text;
}

void ReadThroughput(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        const vantrel::LoadOutcome outcome = vantrel::ReadDataText(text);
        if (outcome.x.size() != 1000000u) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(outcome.x.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_ReadMillionLines(benchmark::State& state) {
    static const std::string text = MillionLines(false);
    ReadThroughput(state, text);
}
BENCHMARK(BM_ReadMillionLines)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_ReadMillionLinesDecimalCommas(benchmark::State& state) {
    static const std::string text = MillionLines(true);
    ReadThroughput(state, text);
}
BENCHMARK(BM_ReadMillionLinesDecimalCommas)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_LoadMillionLineFile(benchmark::State& state) {
    static const std::string text = MillionLines(false);
    char pattern[] = "/tmp/vantrel-bench-million-XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::abort();
    close(fd);
    for (auto _ : state) {
        const vantrel::LoadOutcome outcome = vantrel::LoadDataFile(pattern);
        if (outcome.x.size() != 1000000u) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(outcome.x.data());
    }
    unlink(pattern);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_LoadMillionLineFile)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_ResultsText(benchmark::State& state) {
    const auto data = MakeBenchData();
    for (auto _ : state) {
        const std::string text = vantrel::ResultsText(kBenchPoints, data.x.data(), data.y.data(),
                                                      data.y.data(), vantrel::LineEnd::CrLf);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_ResultsText)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    constexpr const char* kReadFile = "--read-file=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kReadFile, std::strlen(kReadFile)) != 0) continue;
        const std::string path = argv[i] + std::strlen(kReadFile);
        benchmark::RegisterBenchmark("BM_ReadFile",
                                     [path](benchmark::State& state) {
                                         // As vantrel-fit reads it: up to its bound on points.
                                         vantrel::ReadRules rules;
                                         rules.maxPoints = vantrel::kMaxBatchPoints;
                                         for (auto _ : state) {
                                             const vantrel::LoadOutcome outcome =
                                                 vantrel::LoadDataFile(path, rules);
                                             if (outcome.x.empty()) state.SkipWithError("load failed");
                                             benchmark::DoNotOptimize(outcome.x.data());
                                         }
                                     })
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime()
            ->UseRealTime();
        for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];  // taken
        --argc;
        break;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

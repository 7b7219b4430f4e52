// Data in and out on the 9999 points of BenchData.h: the data-file reader on a 9999-line file
// (both passes: counting lines, then "%lf"), the paste parser on the same text, and the
// results text of three columns.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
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

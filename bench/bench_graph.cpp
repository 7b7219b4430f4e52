// One repaint of the graph (brackets, ticks, grid, the data's circles and the fit's line) on a
// 900 x 600 client, as the window paints it before the text goes on: per pixel (the window's
// way) against every point drawn one by one, for 10,000 to 1,000,000 points. The fit is a
// smooth curve over the same X, the data the benchmark's cubic with noise, stretched in X.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchData.h"
#include "core/plot/SelectableXYGraphCore.h"

namespace {

constexpr int kClientWidth = 900, kClientHeight = 600;

struct Scene {
    std::vector<double> x, y, fit;
    vantrel::SelectableXYGraphCore graph;
    explicit Scene(int n) {
        const vantrel::bench::BenchData d = vantrel::bench::MakeBenchData(n);
        x.resize(n);
        fit.resize(n);
        y = d.y;
        for (int i = 0; i < n; ++i) {
            x[i] = 100.0 * i / n;  // ascending, as loaded data are advised to be
            fit[i] = 2.0 + 0.5 * 0.01 * i * 9999.0 / n;
        }
        graph.SetAutoScaleX(true);
        graph.SetAutoScaleY(true);
        graph.AddDataSeries(x.data(), y.data(), n, vantrel::RGB(0, 0, 255), 1, 3, 0);
        graph.AddDataSeries(x.data(), fit.data(), n, vantrel::RGB(255, 0, 0), 0, 3, 1);
    }
};

void Repaint(benchmark::State& state, bool plain) {
    Scene scene(static_cast<int>(state.range(0)));
    scene.graph.m_bPlainDrawing = plain;
    for (auto _ : state) {
        vantrel::Canvas canvas(kClientWidth, kClientHeight);
        scene.graph.Paint(canvas, kClientWidth, kClientHeight);
        benchmark::DoNotOptimize(canvas.Bits());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Repaint(benchmark::State& state) { Repaint(state, false); }
void BM_RepaintEveryPoint(benchmark::State& state) { Repaint(state, true); }

BENCHMARK(BM_Repaint)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintEveryPoint)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

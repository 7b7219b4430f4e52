// The picture options of vantrel-fit on any argument lists, and the graph they describe painted
// on the canvas: settings that parse lie in their documented ranges, a refusal always says why,
// and painting any accepted settings over hostile points stays inside the picture.
//
// Input: arguments separated by NUL bytes (the first few bytes also pick points), as a shell
// would pass them.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cli/PlotOptions.h"
#include "core/plot/Canvas.h"

namespace {

constexpr int kMinWidth = 160, kMinHeight = 120, kMaxSide = 8192;
// Painting cost grows with the area; larger pictures are parsed and checked, painted smaller.
constexpr long kMaxPaintedPixels = 400L * 300L;

bool StyleInRange(const vantrel::cli::SeriesStyle& s) {
    return s.symbol >= 0 && s.symbol <= 9 && s.size >= 0 && s.size <= 9 && (s.line == 0 || s.line == 1) &&
           s.colour <= 0xFFFFFFu;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantrel;
    using namespace vantrel::cli;
    // A picture build as far as parsing goes: the encoder is never called here.
    if (!PlotWriter()) {
        PlotWriter() = [](SelectableXYGraphCore&, int, int,
                          const std::string&) -> std::optional<std::string> { return std::string(); };
    }
    std::vector<std::string> arguments(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            arguments.emplace_back();
        else
            arguments.back().push_back(static_cast<char>(data[i]));
    }
    const ParsedArguments parsed = ParseArguments(arguments);
    if (parsed.usageError) {
        if (parsed.usageError->empty()) std::abort();
        return 0;
    }
    // --help and --version answer before any other option is checked together.
    if (parsed.options.help || parsed.options.version) return 0;
    const PlotSettings& plot = parsed.options.plot;
    if (plot.width < kMinWidth || plot.width > kMaxSide || plot.height < kMinHeight || plot.height > kMaxSide)
        std::abort();
    if (!StyleInRange(plot.data) || !StyleInRange(plot.fit)) std::abort();
    if (plot.limits && !(plot.limits->xMin < plot.limits->xMax && plot.limits->yMin < plot.limits->yMax))
        std::abort();
    if (plot.plotOnly && !plot.file) std::abort();
    if (!plot.file) return 0;

    // Hostile points, chosen by the input's first byte.
    const double nan = std::nan(""), inf = HUGE_VAL;
    const std::vector<std::vector<double>> columns = {{0, 1, 2, 3, 4},
                                                      {1e308, -1e308, 0, 1e-308, 5},
                                                      {nan, 1, inf, -inf, 2},
                                                      {7, 7, 7, 7, 7},
                                                      {4, 3, 2, 1, 0}};
    const std::size_t pick = size > 0 ? data[0] : 0;
    const std::vector<double>& x = columns[pick % columns.size()];
    const std::vector<double>& y = columns[(pick / columns.size()) % columns.size()];
    const std::vector<double>& fitted = columns[(pick / 25) % columns.size()];
    const std::unique_ptr<SelectableXYGraphCore> graph =
        BuildPlotGraph(plot, x, y, plot.plotOnly ? nullptr : &fitted);

    int width = plot.width, height = plot.height;
    while (static_cast<long>(width) * height > kMaxPaintedPixels) {
        width = std::max(kMinWidth, width / 2);
        height = std::max(kMinHeight, height / 2);
    }
    Canvas canvas(width, height);
    graph->Paint(canvas, width, height);
    const Rect& r = graph->m_rectPlot;
    if (r.left < 0 || r.top < 0 || r.right > width || r.bottom > height) std::abort();
    return 0;
}

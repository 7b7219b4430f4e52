// The picture options of vantrel-fit on any argument lists, and the graph they describe drawn
// for real: on the canvas, and by the picture renderer as PNG pixels and as SVG, at small sizes.
// Settings that parse lie in their documented ranges, a refusal always says why, painting any
// accepted settings over hostile points (and limits, and titles of any bytes) ends and stays
// inside the picture, and every SVG parses as XML.
//
// Input: arguments separated by NUL bytes (the first bytes also pick points, or are points), as
// a shell would pass them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <QByteArray>
#include <QImage>
#include <QXmlStreamReader>

#include "cli/PlotOptions.h"
#include "core/plot/Canvas.h"
#include "picture/GraphPicture.h"

namespace {

constexpr int kMinWidth = 160, kMinHeight = 120, kMaxSide = 8192;
// Painting cost grows with the area; larger pictures are parsed and checked, painted smaller.
constexpr long kMaxPaintedPixels = 400L * 300L;
constexpr long kMaxRenderedPixels = 240L * 180L;  // the renderer's pictures, text and all

bool StyleInRange(const vantrel::cli::SeriesStyle& s) {
    return s.symbol >= 0 && s.symbol <= 9 && s.size >= 0 && s.size <= 9 && (s.line == 0 || s.line == 1) &&
           s.colour <= 0xFFFFFFu;
}

// Up to `count` doubles from the input's bytes as they stand: any bit pattern, NaN and
// subnormals included.
std::vector<double> RawDoubles(const std::uint8_t* data, std::size_t size, std::size_t count) {
    std::vector<double> values(count, 0.0);
    std::memcpy(values.data(), data, std::min(size, count * sizeof(double)));
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vantrel::EnsurePictureApplication();
    return 0;
}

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
    PlotSettings plot = parsed.options.plot;
    // Titles of any bytes, as a header line may hold them.
    plot.titles = AxisTitles{arguments.back(), arguments.front()};
    if (plot.width < kMinWidth || plot.width > kMaxSide || plot.height < kMinHeight || plot.height > kMaxSide)
        std::abort();
    if (!StyleInRange(plot.data) || !StyleInRange(plot.fit)) std::abort();
    if (plot.limits && !(plot.limits->xMin < plot.limits->xMax && plot.limits->yMin < plot.limits->yMax))
        std::abort();
    if (plot.plotOnly && !plot.file) std::abort();
    if (!plot.file) return 0;

    // Hostile points, chosen by the input's first byte.
    const double nan = std::nan(""), inf = HUGE_VAL;
    const std::vector<std::vector<double>> columns = {
        RawDoubles(data, size, 5), {0, 1, 2, 3, 4}, {1e308, -1e308, 0, 1e-308, 5},
        {nan, 1, inf, -inf, 2},    {7, 7, 7, 7, 7}, {4, 3, 2, 1, 0}};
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

    // The renderer's own pictures, smaller still: the PNG's pixels and the SVG, which must parse.
    while (static_cast<long>(width) * height > kMaxRenderedPixels) {
        width = std::max(kMinWidth, width * 3 / 4);
        height = std::max(kMinHeight, height * 3 / 4);
    }
    const QImage picture = RenderGraphPicture(*graph, width, height);
    if (picture.width() != width || picture.height() != height) std::abort();
    const QByteArray svg = RenderGraphSvg(*graph, width, height);
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) xml.readNext();
    if (xml.hasError()) std::abort();
    return 0;
}

/*
 * Tests how ParseArguments reads the plot options, how BuildPlotGraph turns settings and data into
 * a graph, and how WritePlot reports failures. The WithWriter fixture replaces the global
 * PlotWriter with a recorder before each test and clears it afterwards. Tests without the fixture
 * therefore see no writer, so the plot options are refused. The graph tests inspect the scale,
 * series and flags of the built graph rather than its drawing.
 */
#include "cli/PlotOptions.h"

#include "core/text/Strings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vantrel::cli {
namespace {

// A writer that records instead of drawing, so that the options parse as in a picture build;
// its "picture" is the file name, and a name ending in "unencodable.png" cannot be encoded.
struct WithWriter : ::testing::Test {
    // One entry per writer call, the file name without its folder plus the size, as in "ok.png
    // 600x400".
    std::vector<std::string> written;
    // TearDown restores the empty writer, which PlotIsRefused depends on, since it runs without
    // the fixture.
    void SetUp() override {
        PlotWriter() = [this](SelectableXYGraphCore&, int w, int h,
                              const std::string& path) -> std::optional<std::string> {
            written.push_back(std::filesystem::path(path).filename().string() + " " + std::to_string(w) +
                              "x" + std::to_string(h));
            // An empty result is how the writer reports that it could not encode; WritePlot turns
            // this into its own message.
            if (path.ends_with("unencodable.png")) return std::nullopt;
            // The returned text is what WritePlot saves, so the test can read it back from the
            // file.
            return "picture of " + path;
        };
    }
    void TearDown() override { PlotWriter() = nullptr; }
};

TEST_F(WithWriter, DefaultsAndValues) {
    // Only --plot and a file are given, so every other setting keeps its default.
    ParsedArguments p = ParseArguments({"--plot", "a.png", "in.txt"});
    ASSERT_FALSE(p.usageError) << *p.usageError;
    const PlotSettings& d = p.options.plot;
    EXPECT_EQ(*d.file, "a.png");
    EXPECT_EQ(d.width, 600);
    EXPECT_EQ(d.height, 400);
    EXPECT_FALSE(d.limits);
    EXPECT_TRUE(d.grid);
    // The fields follow the --data-style order: type, size, line, colour. Data defaults to type 1
    // in blue without a line, the fit to type 0 in red with a line.
    EXPECT_EQ(d.data, (SeriesStyle{1, 3, 0, RGB(0, 0, 255)}));
    EXPECT_EQ(d.fit, (SeriesStyle{0, 3, 1, RGB(255, 0, 0)}));
    // Text output stays on unless --plot-only is given, as the second parse shows.
    EXPECT_TRUE(p.options.wantText);

    // Both "--opt value" and "--opt=value" forms are accepted, and hex digits in any letter case,
    // as in "12AbEF".
    p = ParseArguments({"--plot=b.png", "--size", "160x120", "--limits", "-1,1e3,0.5,2", "--no-grid",
                        "--data-style", "2,9,1,12AbEF", "--fit-style=3,0,0,000000", "--plot-only"});
    ASSERT_FALSE(p.usageError) << *p.usageError;
    const PlotSettings& s = p.options.plot;
    EXPECT_EQ(s.width, 160);
    EXPECT_EQ(s.height, 120);
    // "1e3" in a limit is read as 1000.
    EXPECT_EQ(*s.limits, (AxisLimits{-1, 1000, 0.5, 2}));
    EXPECT_FALSE(s.grid);
    EXPECT_EQ(s.data, (SeriesStyle{2, 9, 1, RGB(0x12, 0xAB, 0xEF)}));
    EXPECT_EQ(s.fit, (SeriesStyle{3, 0, 0, RGB(0, 0, 0)}));
    EXPECT_TRUE(s.plotOnly);
    EXPECT_FALSE(p.options.wantText);
}

TEST_F(WithWriter, UsageErrors) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--plot-only"}, strings::kPlotOnlyNeedsPlot},
        {{"--plot", ""}, strings::kPlotNoFile},
        {{"--plot", "a.png", "--size", "159x120"},
         "vantrel-fit: --size must be WxH, from 160x120 to 8192x8192, not '159x120'"},
        {{"--plot", "a.png", "--size", "160x119"},
         "vantrel-fit: --size must be WxH, from 160x120 to 8192x8192, not '160x119'"},
        {{"--plot", "a.png", "--size", "8193x200"},
         "vantrel-fit: --size must be WxH, from 160x120 to 8192x8192, not '8193x200'"},
        {{"--plot", "a.png", "--size", "8192x8192x"},
         "vantrel-fit: --size must be WxH, from 160x120 to 8192x8192, not '8192x8192x'"},
        // Each side is an integer by the one rule: one sign at most.
        {{"--plot", "a.png", "--size", "+-200x200"},
         "vantrel-fit: --size must be WxH, from 160x120 to 8192x8192, not '+-200x200'"},
        {{"--plot", "a.png", "--size", "600X400"},
         "vantrel-fit: --size must be WxH, from 160x120 to 8192x8192, not '600X400'"},
        {{"--plot", "a.png", "--limits", "0,1,2"},
         "vantrel-fit: --limits must be four numbers XMIN,XMAX,YMIN,YMAX with XMIN < XMAX and YMIN < YMAX, "
         "not '0,1,2'"},
        {{"--plot", "a.png", "--limits", "1,1,0,1"},
         "vantrel-fit: --limits must be four numbers XMIN,XMAX,YMIN,YMAX with XMIN < XMAX and YMIN < YMAX, "
         "not '1,1,0,1'"},
        {{"--plot", "a.png", "--limits", "0,nan,0,1"},
         "vantrel-fit: --limits must be four numbers XMIN,XMAX,YMIN,YMAX with XMIN < XMAX and YMIN < YMAX, "
         "not '0,nan,0,1'"},
        {{"--plot", "a.png", "--limits", "0,1,0,1,"},
         "vantrel-fit: --limits must be four numbers XMIN,XMAX,YMIN,YMAX with XMIN < XMAX and YMIN < YMAX, "
         "not '0,1,0,1,'"},
        {{"--plot", "a.png", "--data-style", "10,3,0,0000FF"},
         "vantrel-fit: --data-style must be TYPE,SIZE,LINE,RRGGBB (type and size 0 to 9, line 0 or 1), not "
         "'10,3,0,0000FF'"},
        {{"--plot", "a.png", "--fit-style", "0,3,2,FF0000"},
         "vantrel-fit: --fit-style must be TYPE,SIZE,LINE,RRGGBB (type and size 0 to 9, line 0 or 1), not "
         "'0,3,2,FF0000'"},
        {{"--plot", "a.png", "--fit-style", "0,3,1,#FF0000"},
         "vantrel-fit: --fit-style must be TYPE,SIZE,LINE,RRGGBB (type and size 0 to 9, line 0 or 1), not "
         "'0,3,1,#FF0000'"},
        {{"--plot", "a.png", "--data-style", "1,-3,0,0000FF"},
         "vantrel-fit: --data-style must be TYPE,SIZE,LINE,RRGGBB (type and size 0 to 9, line 0 or 1), not "
         "'1,-3,0,0000FF'"},
        {{"--plot", "a.png", "--no-grid=1"}, "vantrel-fit: option '--no-grid' takes no value"},
        {{"--band"}, strings::kPlotBandNeedsFit},
        {{"--plot", "a.png", "--plot-only", "--band"}, strings::kPlotBandNeedsFit},
        {{"--residuals"}, strings::kPlotResidualsNeedFit},
        {{"--plot", "a.png", "--plot-only", "--residuals"}, strings::kPlotResidualsNeedFit},
        {{"--legend"}, strings::kPlotLegendNeedsPlot},
        {{"--plot", "a.png", "--log", "z"}, "vantrel-fit: --log must be x, y or xy, not 'z'"},
        {{"--plot", "a.png", "--log", ""}, "vantrel-fit: --log must be x, y or xy, not ''"},
        {{"--plot", "a.png", "--log", "y", "--limits", "0,1,0,1"}, strings::kPlotLogLimits},
        {{"--plot", "a.png", "--log", "x", "--limits", "-1,1,1,2"}, strings::kPlotLogLimits},
    };
    for (const Case& c : cases) {
        const ParsedArguments p = ParseArguments(c.args);
        // ASSERT, not EXPECT: the next line dereferences usageError, which would be undefined if
        // it were empty.
        ASSERT_TRUE(p.usageError) << c.args.back();
        EXPECT_EQ(*p.usageError, c.error);
    }
}

// No fixture, so PlotWriter is empty. --plot is refused with kPlotUnavailable, yet --help among
// the arguments still parses without error.
TEST(PlotOptionsWithoutPictures, PlotIsRefused) {
    ASSERT_FALSE(PlotWriter());
    const ParsedArguments p = ParseArguments({"--plot", "a.png"});
    ASSERT_TRUE(p.usageError);
    EXPECT_EQ(*p.usageError, strings::kPlotUnavailable);
    EXPECT_FALSE(ParseArguments({"--help", "--plot", "a.png"}).usageError);
}

TEST(PlotGraph, LogAxes) {
    const struct {
        const char* value;
        bool x, y;
    } cases[] = {{"x", true, false}, {"y", false, true}, {"xy", true, true}, {"yx", true, true}};
    for (const auto& c : cases) {
        const ParsedArguments p = ParseArguments({"--log", c.value});
        EXPECT_EQ(p.options.plot.logX, c.x) << c.value;
        EXPECT_EQ(p.options.plot.logY, c.y) << c.value;
    }
    // Antialiasing is on by default, off with --no-antialias, and carried into the graph's
    // m_bAntialias.
    EXPECT_TRUE(ParseArguments({}).options.plot.antialias);
    EXPECT_FALSE(ParseArguments({"--no-antialias"}).options.plot.antialias);
    PlotSettings s;
    s.antialias = false;
    EXPECT_FALSE(BuildPlotGraph(s, {1}, {1}, nullptr)->m_bAntialias);
    s.logY = true;
    // On a log Y axis the 0 cannot be drawn. The scale runs from the positive values 0.0002 and
    // 806 out to whole decades, 1e-4 to 1e3, and Note counts the one point left out.
    const std::vector<double> x{1, 2, 3}, y{0.0002, 0, 806};
    const auto g = BuildPlotGraph(s, x, y, nullptr);
    EXPECT_TRUE(g->m_bLogY);
    EXPECT_FALSE(g->m_bLogX);
    EXPECT_DOUBLE_EQ(g->m_dYMin, 1e-4);
    EXPECT_DOUBLE_EQ(g->m_dYMax, 1e3);
    EXPECT_EQ(g->Note(), "1 point at or below 0 is not shown");
}

TEST(PlotGraph, LegendAndResiduals) {
    // Only the two flags are checked here; usageError is not looked at.
    const ParsedArguments p = ParseArguments({"--legend", "--residuals"});
    EXPECT_TRUE(p.options.plot.legend);
    EXPECT_TRUE(p.options.plot.residuals);
    PlotSettings s = p.options.plot;
    s.dataName = "pressure.csv";
    s.fitName = "Polynomial, degree 2";
    const std::vector<double> x{1, 2, 3}, y{1, 4, 9}, fit{1, 4, 9};
    auto g = BuildPlotGraph(s, x, y, &fit);
    EXPECT_TRUE(g->m_bLegend && g->m_bResiduals);
    EXPECT_EQ(g->m_strDataName, "pressure.csv");
    EXPECT_EQ(g->m_strFitName, "Polynomial, degree 2");
    // Without a fit, the fit name stays empty even though fitName is set.
    g = BuildPlotGraph(s, x, y, nullptr);  // the data alone: no fit to name
    EXPECT_EQ(g->m_strFitName, "");
}

TEST(PlotGraph, AsTheWindowShowsIt) {
    PlotSettings s;
    // The automatic scale widens x from 0.53–9.71 to 0–10 and y from -3.456–123.4 to -20–140.
    const std::vector<double> x{0.53, 5, 9.71}, y{-3.456, 0, 123.4}, fit{1, 2, 3};
    auto g = BuildPlotGraph(s, x, y, &fit);
    ASSERT_EQ(g->m_series.GetSize(), 2);
    EXPECT_TRUE(g->m_bAutoScaleX && g->m_bAutoScaleY && g->m_bGrid);
    EXPECT_DOUBLE_EQ(g->m_dXMin, 0);
    EXPECT_DOUBLE_EQ(g->m_dXMax, 10);
    EXPECT_DOUBLE_EQ(g->m_dYMin, -20);
    EXPECT_DOUBLE_EQ(g->m_dYMax, 140);
    // The graph holds a pointer to the caller's vector, not a copy, so the data must outlive the
    // graph.
    EXPECT_EQ(g->m_series[1]->m_pY, fit.data());
    EXPECT_EQ(g->m_series[1]->m_bLine, 1);
    EXPECT_EQ(g->m_series[0]->m_crColour, RGB(0, 0, 255));

    // Fixed limits turn off automatic scaling on both axes, and Limits returns them unchanged.
    s.limits = AxisLimits{-1, 1, -2, 2};
    s.grid = false;
    g = BuildPlotGraph(s, x, y, nullptr);
    // With no fit there is only the data series.
    EXPECT_EQ(g->m_series.GetSize(), 1);
    EXPECT_FALSE(g->m_bAutoScaleX || g->m_bAutoScaleY || g->m_bGrid);
    EXPECT_EQ(g->Limits(), (AxisLimits{-1, 1, -2, 2}));
}

TEST(PlotGraph, BandAsTwoDottedLinesInTheFitColour) {
    PlotSettings s;
    s.fit.colour = RGB(0, 128, 0);
    const std::vector<double> x{1, 2, 3}, y{1, 3, 2}, fit{1.5, 2, 2.5}, lower{0, 1, 2}, upper{3, 4, 8};
    const PlotBand band{lower, upper};
    auto g = BuildPlotGraph(s, x, y, &fit, &band);
    // A band is passed, but s.band is false, so it is ignored.
    EXPECT_EQ(g->m_series.GetSize(), 2) << "no --band: no band";
    s.band = true;
    g = BuildPlotGraph(s, x, y, &fit, &band);
    ASSERT_EQ(g->m_series.GetSize(), 4);
    // The edges are series 2 (lower) and 3 (upper). They share the data's x array, are dotted in
    // the fit colour, and draw a line with no symbol.
    for (int k : {2, 3}) {
        const CTaggedGraphDataSeries& edge = *g->m_series[k];
        EXPECT_EQ(edge.m_pY, (k == 2 ? lower : upper).data());
        EXPECT_EQ(edge.m_pX, x.data());
        EXPECT_EQ(edge.m_penStyle, PenStyle::Dot);
        EXPECT_EQ(edge.m_crColour, RGB(0, 128, 0));
        EXPECT_EQ(edge.m_bLine, 1);
        EXPECT_EQ(edge.m_nSymbol, 0);
    }
    // 8 and its margin, rounded up to the step of 2.
    EXPECT_DOUBLE_EQ(g->m_dYMax, 10) << "the band takes part in the automatic scale";
}

TEST_F(WithWriter, WritePlotReportsAFailedFile) {
    PlotSettings s;
    const std::vector<double> x{1, 2}, y{1, 2};
    // WritePlot returns empty both when it succeeds and when there is no --plot file; a message
    // comes only on failure.
    EXPECT_FALSE(WritePlot(s, x, y, nullptr));  // no --plot: nothing to do
    EXPECT_TRUE(written.empty());
    const std::string folder = ::testing::TempDir();
    s.file = folder + "ok.png";
    EXPECT_FALSE(WritePlot(s, x, y, nullptr));
    std::stringstream saved;
    saved << std::ifstream(*s.file).rdbuf();
    // The file holds exactly the text the writer returned.
    EXPECT_EQ(saved.str(), "picture of " + *s.file);  // the encoded bytes, through the safe save
    std::filesystem::remove(*s.file);
    // An encoder failure names the picture; a save failure gives the save's own message.
    const struct {
        std::string file;
        std::string message;
    } failures[] = {
        {"unencodable.png", "vantrel-fit: couldn't write the picture 'unencodable.png'"},
        {folder + "missing/x.png",
         "Couldn't open file\n" + folder + "missing/x.png: No such file or directory"},
        {"/dev/full", "Couldn't write file\n/dev/full: No space left on device"},
    };
    for (const auto& failure : failures) {
        s.file = failure.file;
        const auto message = WritePlot(s, x, y, nullptr);
        ASSERT_TRUE(message) << failure.file;
        EXPECT_EQ(*message, failure.message);
    }
    // Four calls are recorded, each at the default 600x400, and "/dev/full" is listed under its
    // file name "full".
    EXPECT_EQ(written, (std::vector<std::string>{"ok.png 600x400", "unencodable.png 600x400", "x.png 600x400",
                                                 "full 600x400"}));
}

}  // namespace
}  // namespace vantrel::cli

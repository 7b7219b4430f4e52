/*
 * Parses the plot options into FitOptions::plot, checks how they combine, and draws and saves the
 * picture. PlotOptionRows supplies one OptionSpec row per option, each row's apply checking its
 * own value and setting one or two PlotSettings fields. CheckPlotSettings then judges the
 * combinations, which can only be seen once every option is read. After a fit, WritePlot builds a
 * graph from the settings and the points through BuildPlotGraph, renders it with the one shared
 * PlotWriter(), and saves the bytes.
 */
#include "cli/PlotOptions.h"

#include "cli/FitInterrupt.h"

#include "core/io/SafeSave.h"
#include "core/plot/PictureFormat.h"
#include "core/text/MessageFormat.h"
#include "core/text/NumberText.h"
#include "core/text/Strings.h"

#include <cstdlib>

namespace vantrel::cli {

namespace {

// The bounds of --size in pixels: width 160 to 8192, height 120 to 8192.
constexpr int kMinWidth = 160, kMinHeight = 120, kMaxSide = 8192;

// Comma-separated fields, none empty.
std::vector<std::string> SplitFields(const std::string& value) {
    // There is one field more than there are commas, so even an empty value gives one empty field,
    // and "1,2," gives three, the last empty.
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = value.find(',', start);
        fields.push_back(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return fields;
}

std::optional<std::string> ApplySize(FitOptions& options, const std::string& value) {
    // The first 'x' splits the value: "800x600" gives width 800 and height 600. With no 'x', both
    // sides stay empty and the size is refused.
    const std::size_t x = value.find('x');
    const std::optional<int> w =
        x == std::string::npos ? std::nullopt : ParseIntegerIn(value.substr(0, x), kMinWidth, kMaxSide);
    const std::optional<int> h =
        x == std::string::npos ? std::nullopt : ParseIntegerIn(value.substr(x + 1), kMinHeight, kMaxSide);
    if (!w || !h) return FormatMessage(strings::kPlotBadSize, value.c_str());
    options.plot.width = *w;
    options.plot.height = *h;
    return std::nullopt;
}

std::optional<std::string> ApplyLimits(FitOptions& options, const std::string& value) {
    const std::vector<std::string> fields = SplitFields(value);
    double v[4];
    bool ok = fields.size() == 4;
    for (std::size_t i = 0; ok && i < 4; ++i) {
        const std::optional<double> number = ParseNumber(fields[i]);
        ok = number.has_value();
        if (ok) v[i] = *number;
    }
    // The negated comparisons refuse equal bounds ("0,0,1,2") as well as reversed ones, and any
    // bound that does not compare at all.
    if (!ok || !(v[0] < v[1]) || !(v[2] < v[3])) return FormatMessage(strings::kPlotBadLimits, value.c_str());
    options.plot.limits = AxisLimits{v[0], v[1], v[2], v[3]};
    return std::nullopt;
}

// Exactly six hex digits in either case, with no prefix or sign: "FF8000" adds up to 0xFF8000 and
// gives RGB(255, 128, 0).
std::optional<COLORREF> HexColour(const std::string& text) {
    if (text.size() != 6) return std::nullopt;
    unsigned rgb = 0;
    for (char ch : text) {
        const int digit = ch >= '0' && ch <= '9'   ? ch - '0'
                          : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                          : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                                   : -1;
        if (digit < 0) return std::nullopt;
        rgb = rgb * 16 + static_cast<unsigned>(digit);
    }
    return RGB(static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 0xFF),
               static_cast<int>(rgb & 0xFF));
}

// TYPE,SIZE,LINE,RRGGBB with the main window's ranges: types and sizes 0 to 9, line 0 or 1.
std::function<std::optional<std::string>(FitOptions&, const std::string&)> ApplyStyle(
    SeriesStyle PlotSettings::*field, const char* name) {
    // The pointer to member lets --data-style and --fit-style share this parsing while each writes
    // its own series and names itself in the error message.
    return [field, name](FitOptions& options, const std::string& value) -> std::optional<std::string> {
        const std::vector<std::string> f = SplitFields(value);
        std::optional<int> type, size, line;
        std::optional<COLORREF> colour;
        if (f.size() == 4) {
            type = ParseIntegerIn(f[0], 0, 9);
            size = ParseIntegerIn(f[1], 0, 9);
            line = ParseIntegerIn(f[2], 0, 1);
            colour = HexColour(f[3]);
        }
        if (!type || !size || !line || !colour)
            return FormatMessage(strings::kPlotBadStyle, name, value.c_str());
        // The style is replaced only once all four parts have passed, so a refused value leaves
        // the earlier style in place.
        options.plot.*field = SeriesStyle{*type, *size, *line, *colour};
        return std::nullopt;
    };
}

}  // namespace

std::vector<OptionSpec> PlotOptionRows() {
    return {
        {"--plot", nullptr, "FILE.png|FILE.svg|FILE.pdf", strings::kPlotHelpPlot,
         [](FitOptions& options, const std::string& value) -> std::optional<std::string> {
             // An empty value such as "--plot=" has its own message, checked before the extension
             // test.
             if (value.empty()) return std::string(strings::kPlotNoFile);
             if (PictureFormatOf(value) == PictureFormat::Unknown)
                 return FormatMessage(strings::kPlotBadExtension, value.c_str());
             options.plot.file = value;
             return std::nullopt;
         }},
        {"--size", nullptr, "WxH", strings::kPlotHelpSize, ApplySize},
        {"--limits", nullptr, "XMIN,XMAX,YMIN,YMAX", strings::kPlotHelpLimits, ApplyLimits},
        {"--no-grid", nullptr, nullptr, strings::kPlotHelpNoGrid,
         [](FitOptions& options, const std::string&) -> std::optional<std::string> {
             options.plot.grid = false;
             return std::nullopt;
         }},
        {"--data-style", nullptr, "TYPE,SIZE,LINE,RRGGBB", strings::kPlotHelpDataStyle,
         ApplyStyle(&PlotSettings::data, "--data-style")},
        {"--fit-style", nullptr, "TYPE,SIZE,LINE,RRGGBB", strings::kPlotHelpFitStyle,
         ApplyStyle(&PlotSettings::fit, "--fit-style")},
        {"--plot-only", nullptr, nullptr, strings::kPlotHelpPlotOnly,
         [](FitOptions& options, const std::string&) -> std::optional<std::string> {
             // Turning off wantText means a plot-only run writes no results text, neither to
             // standard output nor to a file.
             options.plot.plotOnly = true;
             options.wantText = false;
             return std::nullopt;
         }},
        {"--log", nullptr, "x|y|xy", strings::kPlotHelpLog,
         [](FitOptions& options, const std::string& value) -> std::optional<std::string> {
             // "yx" is taken as well as the three forms the help shows, and both set both axes to
             // logarithmic.
             if (value != "x" && value != "y" && value != "xy" && value != "yx")
                 return FormatMessage(strings::kPlotBadLog, value.c_str());
             options.plot.logX = value.find('x') != std::string::npos;
             options.plot.logY = value.find('y') != std::string::npos;
             return std::nullopt;
         }},
        {"--no-antialias", nullptr, nullptr, strings::kPlotHelpNoAntialias,
         [](FitOptions& options, const std::string&) -> std::optional<std::string> {
             options.plot.antialias = false;
             return std::nullopt;
         }},
        {"--legend", nullptr, nullptr, strings::kPlotHelpLegend,
         [](FitOptions& options, const std::string&) -> std::optional<std::string> {
             options.plot.legend = true;
             return std::nullopt;
         }},
        {"--residuals", nullptr, nullptr, strings::kPlotHelpResiduals,
         [](FitOptions& options, const std::string&) -> std::optional<std::string> {
             options.plot.residuals = true;
             return std::nullopt;
         }},
        {"--band", nullptr, nullptr, strings::kPlotHelpBand,
         [](FitOptions& options, const std::string&) -> std::optional<std::string> {
             options.plot.band = true;
             return std::nullopt;
         }},
    };
}

std::optional<std::string> CheckPlotSettings(const PlotSettings& settings) {
    // The checks run in this order, so when several combinations are wrong, only the first one's
    // message is given.
    if (settings.plotOnly && !settings.file) return std::string(strings::kPlotOnlyNeedsPlot);
    // The band and the residuals are drawn from the fitted values, which a --plot-only run never
    // computes.
    if (settings.band && (!settings.file || settings.plotOnly))
        return std::string(strings::kPlotBandNeedsFit);
    if (settings.residuals && (!settings.file || settings.plotOnly))
        return std::string(strings::kPlotResidualsNeedFit);
    if (settings.legend && !settings.file) return std::string(strings::kPlotLegendNeedsPlot);
    // On a logarithmic axis the lower limit must be above zero. The negated test also refuses a
    // bound that does not compare.
    if (settings.limits && ((settings.logX && !(settings.limits->xMin > 0.0)) ||
                            (settings.logY && !(settings.limits->yMin > 0.0))))
        return std::string(strings::kPlotLogLimits);
    // A --plot with no working picture writer is refused here as a settings error, before any
    // picture is attempted.
    if (settings.file && !PlotWriter()) return std::string(strings::kPlotUnavailable);
    return std::nullopt;
}

std::unique_ptr<SelectableXYGraphCore> BuildPlotGraph(const PlotSettings& settings,
                                                      const std::vector<double>& x,
                                                      const std::vector<double>& y,
                                                      const std::vector<double>* fitted,
                                                      const PlotBand* band) {
    auto graph = std::make_unique<SelectableXYGraphCore>();
    graph->m_bGrid = settings.grid;
    graph->m_titles = settings.titles;
    graph->m_bLogX = settings.logX;
    graph->m_bLogY = settings.logY;
    graph->m_bAntialias = settings.antialias;
    graph->m_bResiduals = settings.residuals;
    graph->m_bLegend = settings.legend;
    graph->m_strDataName = settings.dataName;
    // Without a fitted series, the fit name is left empty.
    graph->m_strFitName = fitted ? settings.fitName : std::string();
    // Given limits fix both axes; otherwise each axis scales itself to the data.
    if (settings.limits) {
        graph->SetAutoScaleX(false);
        graph->SetAutoScaleY(false);
        graph->SetLimits(*settings.limits);
    } else {
        graph->SetAutoScaleX(true);
        graph->SetAutoScaleY(true);
    }
    const int n = static_cast<int>(x.size());
    const SeriesStyle& d = settings.data;
    graph->AddDataSeries(x.data(), y.data(), n, d.colour, d.symbol, d.size, d.line);
    if (fitted) {
        const SeriesStyle& f = settings.fit;
        // The fitted values are drawn against the same x as the data, so fitted must have as many
        // values as x.
        graph->AddDataSeries(x.data(), fitted->data(), n, f.colour, f.symbol, f.size, f.line);
        // The band needs both --band and a band passed in, and it is drawn in the fit's colour.
        if (settings.band && band != nullptr)
            graph->AddBandSeries(x.data(), band->lower.data(), band->upper.data(), n, f.colour);
    }
    return graph;
}

PictureWriter& PlotWriter() {
    // A function-local static, built on the first call and shared by every later call.
    static PictureWriter writer;
    return writer;
}

std::optional<std::string> WritePlot(const PlotSettings& settings, const std::vector<double>& x,
                                     const std::vector<double>& y, const std::vector<double>* fitted,
                                     const PlotBand* band) {
    // With no --plot file there is nothing to draw, and that is not an error.
    if (!settings.file) return std::nullopt;
    if (!PlotWriter()) return std::string(strings::kPlotUnavailable);
    const std::unique_ptr<SelectableXYGraphCore> graph = BuildPlotGraph(settings, x, y, fitted, band);
    // The whole picture is rendered into memory first, so a failed render writes no file at all.
    const std::optional<std::string> bytes =
        PlotWriter()(*graph, settings.width, settings.height, *settings.file);
    if (!bytes) return FormatMessage(strings::kPlotCouldntWrite, settings.file->c_str());
    SaveOutcome saved;
    {
        // The save runs inside a SavingOutput guard, and Saved() is called only when it succeeded,
        // the same way FitProgram saves the results text.
        SavingOutput saving;
        saved = SaveBytes(*settings.file, *bytes);
        if (saved.ok) saving.Saved();
    }
    if (!saved.ok) return saved.message;
    return std::nullopt;
}

}  // namespace vantrel::cli

// The picture options of vantrel-fit and the graph they describe.
//
// Parsing and the graph set-up are plain code; writing the PNG needs the picture renderer,
// which a build without Qt lacks: there PlotWriter() stays empty and --plot is refused.
#pragma once

#include "cli/FitOptions.h"
#include "core/plot/SelectableXYGraphCore.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::cli {

// Rows for the option table: --plot, --size, --limits, --no-grid, --data-style, --fit-style,
// --plot-only, --band.
std::vector<OptionSpec> PlotOptionRows();

// Checks that need all options (a usage error text, or nothing).
std::optional<std::string> CheckPlotSettings(const PlotSettings& settings);

// The fit's band: its lower and upper edges over the same X.
struct PlotBand {
    const std::vector<double>& lower;
    const std::vector<double>& upper;
};

// The graph as the window would show it for these settings: the data series 0 and, when
// `fitted` is given, the fit series 1 over the same X; with settings.band and a band, its two
// edges as series 2 and 3, dotted lines in the fit's colour.
std::unique_ptr<SelectableXYGraphCore> BuildPlotGraph(const PlotSettings& settings,
                                                      const std::vector<double>& x,
                                                      const std::vector<double>& y,
                                                      const std::vector<double>* fitted,
                                                      const PlotBand* band = nullptr);

// Draws the picture of `graph` for a window of width x height and encodes it for the file
// `path` (PNG), in memory; nothing when it cannot be encoded. Installed by the program when
// pictures are built.
using PictureWriter = std::function<std::optional<std::string>(SelectableXYGraphCore& graph, int width,
                                                               int height, const std::string& path)>;
PictureWriter& PlotWriter();

// Writes the picture for the settings (after a fit, or of the data alone) through the safe save
// that writes the text; the message of a failure (the save's own messages), or nothing.
std::optional<std::string> WritePlot(const PlotSettings& settings, const std::vector<double>& x,
                                     const std::vector<double>& y, const std::vector<double>* fitted,
                                     const PlotBand* band = nullptr);

// Installs the PNG writer and the after-fit hook. Defined only where the picture renderer is.
void InstallPlotOutput();

}  // namespace vantrel::cli

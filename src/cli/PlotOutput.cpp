// The picture side of vantrel-fit --plot: the window's own picture renderer, offscreen, PNG, SVG or PDF
// by the file's extension, written through the safe save.
#include "cli/FitProgram.h"
#include "cli/PlotOptions.h"
#include "picture/GraphPicture.h"

namespace vantrel::cli {

void InstallPlotOutput() {
    PlotWriter() = [](SelectableXYGraphCore& graph, int width, int height, const std::string& path) {
        EnsurePictureApplication();
        return EncodeGraphPicture(graph, width, height, path);
    };
    AfterFitHooks().push_back([](const FitRun& run) -> std::optional<std::string> {
        if (!run.outcome.statistics) return WritePlot(run.options.plot, run.x, run.y, &run.fitted);
        const PlotBand band{run.outcome.statistics->lower, run.outcome.statistics->upper};
        return WritePlot(run.options.plot, run.x, run.y, &run.fitted, &band);
    });
}

}  // namespace vantrel::cli

// vantrel-fit [options] [FILE]: the Fit command without a window.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/FitInterrupt.h"
#include "cli/FitProgram.h"
#include "cli/PlotOptions.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    vantrel::cli::InstallInterruptHandling();
#ifdef VANTREL_PICTURES
    vantrel::cli::InstallPlotOutput();
#endif
    return vantrel::cli::RunFitProgram(arguments, stdin, stdout, stderr);
}

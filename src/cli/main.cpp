// vantrel-fit [options] [FILE]: the Fit command without a window.
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "cli/FitInterrupt.h"
#include "cli/FitProgram.h"
#include "cli/PlotOptions.h"
#include "core/text/Strings.h"

int main(int argc, char** argv) {
    // Running out of memory anywhere is said, never an abort.
    try {
        const std::vector<std::string> arguments(argv + 1, argv + argc);
        vantrel::cli::InstallInterruptHandling();
#ifdef VANTREL_PICTURES
        vantrel::cli::InstallPlotOutput();
#endif
        return vantrel::cli::RunFitProgram(arguments, stdin, stdout, stderr);
    } catch (const std::bad_alloc&) {
    }
    std::fprintf(stderr, "%s\n", strings::kNoMemoryForFit);
    return vantrel::cli::kExitRefused;
}

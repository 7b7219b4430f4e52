// vantrel-fit [options] [FILE]: the Fit command without a window.
#include <pthread.h>

#include <cstddef>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "cli/FitInterrupt.h"
#include "cli/FitProgram.h"
#include "cli/PlotOptions.h"
#include "core/text/Strings.h"

namespace {

// The threads' stacks: the fits, the reader and the results text keep their data on the heap and
// call no deeper than some dozens of frames, so a tenth of the usual 8 MB is ample, and a limit
// on the address space leaves the fits the rest.
constexpr std::size_t kThreadStackBytes = std::size_t{1} << 20;

void UseSmallThreadStacks() {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return;
    if (pthread_attr_setstacksize(&attributes, kThreadStackBytes) == 0)
        pthread_setattr_default_np(&attributes);
    pthread_attr_destroy(&attributes);
}

}  // namespace

int main(int argc, char** argv) {
    UseSmallThreadStacks();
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

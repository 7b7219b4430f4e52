// vantrel-fit: the Fit command without a window, from arguments to exit status.
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/FitOptions.h"
#include "core/fitting/FitRequest.h"

namespace vantrel::cli {

enum ExitStatus {
    kExitFitted = 0,
    kExitRefused = 1,  // input, parameter or output refused
    kExitUsage = 2,
    kExitNotComputed = 3,    // fitted, some values could not be computed
    kExitInterrupted = 130,  // stopped by Ctrl+C (128 + SIGINT, as shells report it)
};

// What a hook sees once the fit has run.
struct FitRun {
    const FitOptions& options;
    const FitParameters& parameters;
    const std::string& input;  // the file's name as given, "-" for standard input
    const std::vector<double>& x;
    const std::vector<double>& y;
    const std::vector<double>& fitted;
    const FitOutcome& outcome;
};

// Runs after the text output, in order. Returns nothing, or the message of an output that was
// refused (the program then ends with status 1).
using AfterFitHook = std::function<std::optional<std::string>(const FitRun&)>;
std::vector<AfterFitHook>& AfterFitHooks();

// The whole program: arguments without the program name; in is read only when the input is
// standard input.
int RunFitProgram(const std::vector<std::string>& arguments, std::FILE* in, std::FILE* out, std::FILE* err);

}  // namespace vantrel::cli

// The options of vantrel-fit: one table that parses them and writes the help.
//
// Adding an option: a field in FitOptions, a row in OptionTable() (FitOptions.cpp) with its
// help text, and, when it acts on the result (a picture, say), a hook in AfterFitHooks()
// (FitProgram.h); set wantText to false where the option replaces the text output.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/PlotSettings.h"

namespace vantrel::cli {

struct FitOptions {
    std::string input = "-";  // "-": standard input
    bool inputGiven = false;
    bool paste = false;
    std::string mode = "smooth";
    // Kept as typed: they are checked after parsing, in the dialog's order.
    std::string degree = "1";
    std::string halfWindow = "3";
    std::string robust = "10";
    bool precise = false;
    bool coefficients = false;
    bool stats = false;
    bool json = false;  // --format json
    std::optional<std::string> output;
    bool wantText = true;  // the results text goes to standard output or the -o file
    PlotSettings plot;     // --plot and its options (PlotOptions.h)
    bool help = false;
    bool version = false;
};

// One option. A value-taking option is given as "--name VALUE" or "--name=VALUE" (the short
// form as "-x VALUE"); apply returns a usage error text, or nothing.
struct OptionSpec {
    const char* name;       // long name with its dashes, "--degree"
    const char* shortName;  // "-o", or null
    const char* valueName;  // "D", or null for a flag
    const char* help;
    std::function<std::optional<std::string>(FitOptions&, const std::string& value)> apply;
};

const std::vector<OptionSpec>& OptionTable();

struct ParsedArguments {
    FitOptions options;
    std::optional<std::string> usageError;  // status 2
};

ParsedArguments ParseArguments(const std::vector<std::string>& arguments);

// The full --help text.
std::string HelpText();

}  // namespace vantrel::cli

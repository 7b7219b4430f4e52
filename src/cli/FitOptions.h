// The options of vantrel-fit: one table that parses them and writes the help.
//
// Adding an option: a field in FitOptions, a row in OptionTable() (FitOptions.cpp) with its
// help text, and, when it acts on the result (a picture, say), a hook in AfterFitHooks()
// (FitProgram.h); set wantText to false where the option replaces the text output.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/PlotSettings.h"

namespace vantrel::cli {

struct FitOptions {
    std::vector<std::string> inputs;  // none, or "-": standard input
    bool paste = false;
    // --columns X,Y: the two columns read as X and Y, each a number from 1 or a header name.
    std::optional<std::pair<std::string, std::string>> columns;
    std::optional<std::string> outputDir;  // --output-dir: DIR/NAME.fit.txt per input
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

// The name of an input's results under --output-dir: "data.txt" gives "data.fit.txt",
// standard input "stdin.fit.txt".
inline constexpr const char* kOutputSuffix = ".fit.txt";
std::string OutputFileName(const std::string& input);

// Every file the options would write: -o, --plot, and each input's under --output-dir.
std::vector<std::string> OutputPaths(const FitOptions& options);

// A message when an output is one of the input files (the same path, or the same file by
// device and inode), which must then not be touched.
std::optional<std::string> CheckOutputsAreNotInputs(const FitOptions& options);

// The inputs as given, or "-" (standard input) when none is.
std::vector<std::string> InputsOrStandardInput(const FitOptions& options);

// The full --help text.
std::string HelpText();

}  // namespace vantrel::cli

/*
 * Parses vantrel-fit's command line into FitOptions. Each argument is either an input or an option
 * found in one table; that row's apply function checks and stores the value, and a message it
 * returns ends parsing. The same table, with the plot rows appended, also produces the help text.
 * Checks that need every argument run after the loop in a fixed order and are skipped under --help
 * or --version. The output paths built here are compared with the inputs by path and by device and
 * inode, so that an output is never one of the files being read.
 */
#include "cli/FitOptions.h"

#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "cli/PlotOptions.h"
#include "core/text/MessageFormat.h"
#include "core/text/Strings.h"

namespace vantrel::cli {

namespace {

using Apply = std::function<std::optional<std::string>(FitOptions&, const std::string&)>;

// The text is stored unchecked here, and a later use of the same option replaces an earlier one.
Apply SetText(std::string FitOptions::*field) {
    return [field](FitOptions& options, const std::string& value) -> std::optional<std::string> {
        options.*field = value;
        return std::nullopt;
    };
}

// The value is ignored: ParseArguments refuses "=value" on a row without a value name before apply
// runs, so a flag only ever gets an empty value.
Apply SetFlag(bool FitOptions::*field) {
    return [field](FitOptions& options, const std::string&) -> std::optional<std::string> {
        options.*field = true;
        return std::nullopt;
    };
}

std::optional<std::string> ApplyMode(FitOptions& options, const std::string& value) {
    if (value != "smooth" && value != "polynomial") return FormatMessage(strings::kFitBadMode, value.c_str());
    options.mode = value;
    return std::nullopt;
}

std::optional<std::string> ApplyFormat(FitOptions& options, const std::string& value) {
    if (value != "text" && value != "json") return FormatMessage(strings::kFitBadFormat, value.c_str());
    options.json = value == "json";
    return std::nullopt;
}

std::optional<std::string> ApplyOutput(FitOptions& options, const std::string& value) {
    options.output = value;
    return std::nullopt;
}

// Needs exactly one comma with text on both sides: "2,5" gives ("2","5"), while ",5", "2," and
// "1,2,3" are refused. Numbers and header names are not told apart here.
std::optional<std::string> ApplyColumns(FitOptions& options, const std::string& value) {
    const std::size_t comma = value.find(',');
    if (comma == std::string::npos || comma == 0 || comma + 1 == value.size() ||
        value.find(',', comma + 1) != std::string::npos)
        return FormatMessage(strings::kFitBadColumns, value.c_str());
    options.columns = std::pair{value.substr(0, comma), value.substr(comma + 1)};
    return std::nullopt;
}

std::optional<std::string> ApplyOutputDir(FitOptions& options, const std::string& value) {
    // An empty directory would make OutputPaths join it into "/" followed by the file name.
    if (value.empty()) return std::string(strings::kFitEmptyOutputDir);
    options.outputDir = value;
    return std::nullopt;
}

// The checks that need every argument: how the inputs and the outputs go together.
std::optional<std::string> CheckInputsAndOutputs(const FitOptions& options) {
    const std::size_t inputs = options.inputs.size();
    // Standard input can be read only once, so "-" may appear at most once among the inputs.
    if (std::count(options.inputs.begin(), options.inputs.end(), "-") > 1)
        return strings::kFitStandardInputTwice;
    if (inputs > 1 && options.output) return strings::kFitOutputOneInput;
    if (inputs > 1 && options.plot.file) return strings::kFitPlotOneInput;
    if (options.output && options.outputDir) return strings::kFitOutputOrOutputDir;
    if (!options.outputDir) return std::nullopt;
    // Two inputs saved under one name would leave only the last one's results.
    const std::vector<std::string> inputsOrStandard = InputsOrStandardInput(options);
    // Maps each output file name to the first input that claimed it. For example, "a/data.txt" and
    // "b/data.csv" both become "data" plus the suffix, and the message names both inputs and the
    // shared name.
    std::unordered_map<std::string, std::size_t> named;
    for (std::size_t i = 0; i < inputsOrStandard.size(); ++i) {
        const std::string& input = inputsOrStandard[i];
        const auto [at, added] = named.emplace(OutputFileName(input), i);
        if (!added)
            return FormatMessage(strings::kFitSameOutputName, inputsOrStandard[at->second].c_str(),
                                 input.c_str(), at->first.c_str());
    }
    return std::nullopt;
}

// Matches the long or the short name. "--output=x" is found only because ParseArguments cuts the
// argument at '=' first.
const OptionSpec* FindOption(const std::string& name) {
    for (const OptionSpec& entry : OptionTable()) {
        if (name == entry.name || (entry.shortName != nullptr && name == entry.shortName)) return &entry;
    }
    return nullptr;
}

}  // namespace

const std::vector<OptionSpec>& OptionTable() {
    // Built once, on the first call; the plot rows are moved in after the fit rows, so the help
    // lists them last.
    static const std::vector<OptionSpec> table = [] {
        std::vector<OptionSpec> rows = {
            {"--mode", nullptr, "smooth|polynomial", strings::kFitHelpMode, ApplyMode},
            {"--degree", nullptr, "D", strings::kFitHelpDegree, SetText(&FitOptions::degree)},
            {"--half-window", nullptr, "H", strings::kFitHelpHalfWindow, SetText(&FitOptions::halfWindow)},
            {"--robust", nullptr, "R", strings::kFitHelpRobust, SetText(&FitOptions::robust)},
            {"--paste", nullptr, nullptr, strings::kFitHelpPaste, SetFlag(&FitOptions::paste)},
            {"--columns", nullptr, "X,Y", strings::kFitHelpColumns, ApplyColumns},
            {"--precise", nullptr, nullptr, strings::kFitHelpPrecise, SetFlag(&FitOptions::precise)},
            {"--coefficients", nullptr, nullptr, strings::kFitHelpCoefficients,
             SetFlag(&FitOptions::coefficients)},
            {"--stats", nullptr, nullptr, strings::kFitHelpStats, SetFlag(&FitOptions::stats)},
            {"--format", nullptr, "text|json", strings::kFitHelpFormat, ApplyFormat},
            {"--output", "-o", "FILE", strings::kFitHelpOutput, ApplyOutput},
            {"--output-dir", nullptr, "DIR", strings::kFitHelpOutputDir, ApplyOutputDir},
            {"--help", nullptr, nullptr, strings::kFitHelpHelp, SetFlag(&FitOptions::help)},
            {"--version", nullptr, nullptr, strings::kFitHelpVersion, SetFlag(&FitOptions::version)},
        };
        for (OptionSpec& row : PlotOptionRows()) rows.push_back(std::move(row));
        return rows;
    }();
    return table;
}

ParsedArguments ParseArguments(const std::vector<std::string>& arguments) {
    ParsedArguments parsed;
    FitOptions& options = parsed.options;
    bool optionsEnded = false;
    // The loop stops at the first usage error, so the message reported is always the first problem
    // met.
    for (std::size_t i = 0; i < arguments.size() && !parsed.usageError; ++i) {
        const std::string& argument = arguments[i];
        // A lone "-" is an input (standard input), as is every argument after "--".
        const bool isOption = !optionsEnded && argument.size() > 1 && argument[0] == '-';
        if (isOption && argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (!isOption) {
            options.inputs.push_back(argument);
            continue;
        }
        // Only long options take "=value", split at the first '=': "--output=a=b" gives "a=b".
        // "-o=x" is looked up whole and refused as unknown.
        const std::size_t equals = argument.rfind("--", 0) == 0 ? argument.find('=') : std::string::npos;
        const std::string name = argument.substr(0, equals);
        const OptionSpec* entry = FindOption(name);
        if (entry == nullptr) {
            parsed.usageError = FormatMessage(strings::kFitUnknownOption, name.c_str());
            continue;
        }
        std::string value;
        if (entry->valueName == nullptr) {
            if (equals != std::string::npos)
                parsed.usageError = FormatMessage(strings::kFitNoValueTaken, name.c_str());
        } else if (equals != std::string::npos) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size()) {
            // The next argument is taken even when it starts with '-': "-o -" sets the output to
            // "-".
            value = arguments[++i];
        } else {
            parsed.usageError = FormatMessage(strings::kFitMissingValue, name.c_str());
        }
        if (!parsed.usageError) parsed.usageError = entry->apply(options, value);
    }
    // These checks run only after every argument has been applied and not under --help or
    // --version, so "--help --coefficients" still prints the help. The first check that fails
    // gives the message.
    if (!parsed.usageError && !options.help && !options.version && options.coefficients &&
        options.mode != "polynomial")
        parsed.usageError = strings::kFitCoefficientsNeedPolynomial;
    // Coefficients, statistics and JSON are separate kinds of output; at most one may be asked
    // for.
    if (!parsed.usageError && !options.help && !options.version &&
        int(options.coefficients) + int(options.stats) + int(options.json) > 1)
        parsed.usageError = strings::kFitOneOutputKind;
    if (!parsed.usageError && !options.help && !options.version)
        parsed.usageError = CheckPlotSettings(options.plot);
    if (!parsed.usageError && !options.help && !options.version)
        parsed.usageError = CheckInputsAndOutputs(options);
    return parsed;
}

std::vector<std::string> OutputPaths(const FitOptions& options) {
    std::vector<std::string> outputs;
    if (options.output) outputs.push_back(*options.output);
    if (options.plot.file) outputs.push_back(*options.plot.file);
    if (options.outputDir) {
        for (const std::string& input : InputsOrStandardInput(options))
            outputs.push_back(*options.outputDir + "/" + OutputFileName(input));
    }
    return outputs;
}

// Inputs are matched by their text and by device and inode, which catches another spelling of an
// input or a hard link to it. An output that does not exist yet can only match by text, and an
// input that stat cannot read is matched by text alone.
std::optional<std::string> CheckOutputsAreNotInputs(const FitOptions& options) {
    std::unordered_set<std::string> paths;
    std::set<std::pair<dev_t, ino_t>> files;
    for (const std::string& input : options.inputs) {
        if (input == "-") continue;
        paths.insert(input);
        struct stat info;
        if (stat(input.c_str(), &info) == 0) files.emplace(info.st_dev, info.st_ino);
    }
    for (const std::string& output : OutputPaths(options)) {
        struct stat info;
        if (paths.contains(output) ||
            (stat(output.c_str(), &info) == 0 && files.contains({info.st_dev, info.st_ino})))
            return FormatMessage(strings::kFitOutputIsInput, output.c_str());
    }
    return std::nullopt;
}

// With no inputs given, the program reads standard input, named "-".
std::vector<std::string> InputsOrStandardInput(const FitOptions& options) {
    return options.inputs.empty() ? std::vector<std::string>{"-"} : options.inputs;
}

// "dir/run.1.csv" gives "run.1" plus the suffix, and ".hidden" keeps its whole name because its
// dot is at 0. Without a '/', find_last_of returns npos, and npos + 1 wraps to 0, so the whole
// input is kept.
std::string OutputFileName(const std::string& input) {
    if (input == "-") return std::string("stdin") + kOutputSuffix;
    std::string name = input.substr(input.find_last_of('/') + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name + kOutputSuffix;
}

std::string HelpText() {
    // Each label is padded to column 30, so "  --output-dir DIR" (18 characters) gets 12 spaces. A
    // label that leaves no space before the column puts its help on the next line instead,
    // indented to the column.
    constexpr std::size_t kHelpColumn = 30;
    std::string text = strings::kFitUsage;
    for (const OptionSpec& entry : OptionTable()) {
        std::string left = "  ";
        if (entry.shortName != nullptr) left += std::string(entry.shortName) + ", ";
        left += entry.name;
        if (entry.valueName != nullptr) left += std::string(" ") + entry.valueName;
        left += left.size() + 1 < kHelpColumn ? std::string(kHelpColumn - left.size(), ' ')
                                              : "\n" + std::string(kHelpColumn, ' ');
        text += left + entry.help + "\n";
    }
    return text + strings::kFitHelpTail;
}

}  // namespace vantrel::cli

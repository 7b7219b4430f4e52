#include "cli/FitOptions.h"

#include "cli/PlotOptions.h"
#include "core/text/MessageFormat.h"
#include "core/text/Strings.h"

namespace vantrel::cli {

namespace {

using Apply = std::function<std::optional<std::string>(FitOptions&, const std::string&)>;

Apply SetText(std::string FitOptions::*field) {
    return [field](FitOptions& options, const std::string& value) -> std::optional<std::string> {
        options.*field = value;
        return std::nullopt;
    };
}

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

const OptionSpec* FindOption(const std::string& name) {
    for (const OptionSpec& entry : OptionTable()) {
        if (name == entry.name || (entry.shortName != nullptr && name == entry.shortName)) return &entry;
    }
    return nullptr;
}

}  // namespace

const std::vector<OptionSpec>& OptionTable() {
    static const std::vector<OptionSpec> table = [] {
        std::vector<OptionSpec> rows = {
            {"--mode", nullptr, "smooth|polynomial", strings::kFitHelpMode, ApplyMode},
            {"--degree", nullptr, "D", strings::kFitHelpDegree, SetText(&FitOptions::degree)},
            {"--half-window", nullptr, "H", strings::kFitHelpHalfWindow, SetText(&FitOptions::halfWindow)},
            {"--robust", nullptr, "R", strings::kFitHelpRobust, SetText(&FitOptions::robust)},
            {"--paste", nullptr, nullptr, strings::kFitHelpPaste, SetFlag(&FitOptions::paste)},
            {"--precise", nullptr, nullptr, strings::kFitHelpPrecise, SetFlag(&FitOptions::precise)},
            {"--coefficients", nullptr, nullptr, strings::kFitHelpCoefficients,
             SetFlag(&FitOptions::coefficients)},
            {"--stats", nullptr, nullptr, strings::kFitHelpStats, SetFlag(&FitOptions::stats)},
            {"--format", nullptr, "text|json", strings::kFitHelpFormat, ApplyFormat},
            {"--output", "-o", "FILE", strings::kFitHelpOutput, ApplyOutput},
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
    for (std::size_t i = 0; i < arguments.size() && !parsed.usageError; ++i) {
        const std::string& argument = arguments[i];
        const bool isOption = !optionsEnded && argument.size() > 1 && argument[0] == '-';
        if (isOption && argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (!isOption) {
            if (options.inputGiven) {
                parsed.usageError =
                    FormatMessage(strings::kFitOneInput, argument.c_str(), options.input.c_str());
            } else {
                options.input = argument;
                options.inputGiven = true;
            }
            continue;
        }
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
            value = arguments[++i];
        } else {
            parsed.usageError = FormatMessage(strings::kFitMissingValue, name.c_str());
        }
        if (!parsed.usageError) parsed.usageError = entry->apply(options, value);
    }
    if (!parsed.usageError && !options.help && !options.version && options.coefficients &&
        options.mode != "polynomial")
        parsed.usageError = strings::kFitCoefficientsNeedPolynomial;
    if (!parsed.usageError && !options.help && !options.version &&
        int(options.coefficients) + int(options.stats) + int(options.json) > 1)
        parsed.usageError = strings::kFitOneOutputKind;
    if (!parsed.usageError && !options.help && !options.version && (options.stats || options.json) &&
        options.mode != "polynomial")
        parsed.usageError = strings::kFitStatsNeedPolynomial;
    if (!parsed.usageError && !options.help && !options.version)
        parsed.usageError = CheckPlotSettings(options.plot);
    return parsed;
}

std::string HelpText() {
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

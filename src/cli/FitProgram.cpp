#include "cli/FitProgram.h"

#include "cli/PlotOptions.h"
#include "core/fitting/FitReport.h"
#include "core/io/DataFileReader.h"
#include "core/io/PasteParser.h"
#include "core/io/ResultsText.h"
#include "core/io/SafeSave.h"
#include "core/text/Strings.h"

namespace vantrel::cli {

std::vector<AfterFitHook>& AfterFitHooks() {
    static std::vector<AfterFitHook> hooks;
    return hooks;
}

namespace {

void Say(std::FILE* err, const std::string& message) { std::fprintf(err, "%s\n", message.c_str()); }

void SayAll(std::FILE* err, const std::vector<UserMessage>& messages) {
    for (const UserMessage& message : messages) Say(err, message.text);
}

// Checks the three parameter texts in the dialog's order; the message of the first bad one.
std::optional<std::string> ReadParameters(const FitOptions& options, FitParameters& parameters) {
    parameters.nMode = options.mode == "polynomial" ? kModePolynomial : kModeSmooth;
    const struct {
        const std::string& text;
        const IntRange* range;
        int& member;
    } boxes[] = {
        {options.degree, &kDegreeRange, parameters.nDegree},
        {options.halfWindow, &kHalfWindowRange, parameters.nHalfWindow},
        {options.robust, nullptr, parameters.nRobustIter},
    };
    for (const auto& box : boxes) {
        if (std::optional<std::string> message = CheckIntegerText(box.text, box.range, box.member))
            return message;
    }
    return std::nullopt;
}

// Every source is read as a stream, as it arrives, with the batch program's bound.
LoadOutcome ReadInput(const FitOptions& options, std::FILE* in) {
    ReadRules rules;
    rules.maxPoints = kMaxBatchPoints;
    if (options.input == "-") return options.paste ? ParsePasteStream(in, rules) : ReadDataStream(in, rules);
    if (!options.paste) return LoadDataFile(options.input, rules);
    std::string message;
    std::FILE* stream = OpenRegularFile(options.input, message);
    if (stream == nullptr) return CouldntOpen(std::move(message));
    LoadOutcome outcome = ParsePasteStream(stream, rules);
    std::fclose(stream);
    return outcome;
}

}  // namespace

int RunFitProgram(const std::vector<std::string>& arguments, std::FILE* in, std::FILE* out, std::FILE* err) {
    const ParsedArguments parsed = ParseArguments(arguments);
    if (parsed.usageError) {
        Say(err, *parsed.usageError);
        Say(err, strings::kFitTryHelp);
        return kExitUsage;
    }
    const FitOptions& options = parsed.options;
    if (options.help || options.version) {
        std::fputs(options.help ? HelpText().c_str() : (std::string(strings::kFitVersion) + "\n").c_str(),
                   out);
        return std::fflush(out) == 0 && !std::ferror(out) ? kExitFitted : kExitRefused;
    }

    FitParameters parameters;
    if (std::optional<std::string> message = ReadParameters(options, parameters)) {
        Say(err, *message);
        return kExitRefused;
    }

    LoadOutcome input = ReadInput(options, in);
    SayAll(err, input.messages);
    if (input.status != LoadStatus::Loaded) return kExitRefused;
    if (options.plot.plotOnly) {
        const std::optional<std::string> message = WritePlot(options.plot, input.x, input.y, nullptr);
        if (message) Say(err, *message);
        return message ? kExitRefused : kExitFitted;
    }

    const int n = static_cast<int>(input.x.size());
    std::vector<double> fitted(input.x.size());
    const bool wantStatistics = options.stats || options.json;
    const FitOutcome outcome =
        RunFit(parameters, n, input.x.data(), input.y.data(), fitted.data(), wantStatistics);
    SayAll(err, outcome.messages);
    if (outcome.refused) return kExitRefused;

    // The hooks (the picture) run before any text goes out, so that a refused output leaves
    // standard output empty, as status 1 promises.
    const FitRun run{options, parameters, input.x, input.y, fitted, outcome};
    for (const AfterFitHook& hook : AfterFitHooks()) {
        if (std::optional<std::string> message = hook(run)) {
            Say(err, *message);
            return kExitRefused;
        }
    }

    if (options.wantText) {
        const LineEnd lineEnd = options.output ? LineEnd::CrLf : LineEnd::Lf;
        const NumberStyle style = options.precise ? NumberStyle::Precise : NumberStyle::Fixed;
        std::string text;
        if (options.json) {
            text = FitReportText(
                       FitReportJson(parameters, n, input.x.data(), input.y.data(), fitted.data(), outcome)) +
                   (lineEnd == LineEnd::CrLf ? "\r\n" : "\n");
        } else if (options.stats) {
            text = StatisticsText(*outcome.statistics, lineEnd);
        } else if (options.coefficients) {
            text = ValueLines(static_cast<int>(outcome.coefficients.size()), outcome.coefficients.data(),
                              lineEnd, style);
        } else {
            text = ResultsText(n, input.x.data(), input.y.data(), fitted.data(), lineEnd, style);
        }
        if (options.output) {
            const SaveOutcome saved = SaveTextFile(*options.output, text);
            if (!saved.ok) {
                Say(err, saved.message);
                return kExitRefused;
            }
        } else if (std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fflush(out) != 0) {
            Say(err, strings::kCouldntWriteFile);
            return kExitRefused;
        }
    }

    return outcome.nonFinite > 0 ? kExitNotComputed : kExitFitted;
}

}  // namespace vantrel::cli

#include "cli/FitProgram.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "cli/FitInterrupt.h"
#include "cli/PlotOptions.h"
#include "cli/ProgressLine.h"
#include "core/fitting/FitReport.h"
#include "core/io/DataFileReader.h"
#include "core/io/FileMessage.h"
#include "core/io/PasteParser.h"
#include "core/io/ResultsText.h"
#include "core/io/SafeSave.h"
#include "core/numeric/LargeArray.h"
#include "core/plot/Legend.h"
#include "core/text/MessageFormat.h"
#include "core/text/NumberText.h"
#include "core/text/Strings.h"

namespace vantrel::cli {

std::vector<AfterFitHook>& AfterFitHooks() {
    static std::vector<AfterFitHook> hooks;
    return hooks;
}

namespace {

void Say(std::FILE* err, const std::string& message) { std::fprintf(err, "%s\n", message.c_str()); }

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

// --columns as the reader's chooser: numbers from 1, or header names.
ColumnChooser ColumnsFromOptions(const FitOptions& options) {
    if (!options.columns) return {};
    return ColumnsByNumberOrName(options.columns->first, options.columns->second,
                                 strings::kFitColumnsRefusal);
}

// Every source is read as a stream, as it arrives, with the batch program's bound.
LoadOutcome ReadInput(const FitOptions& options, const std::string& input, std::FILE* in) {
    ReadRules rules;
    rules.maxPoints = kMaxBatchPoints;
    rules.chooseColumns = ColumnsFromOptions(options);
    if (input == "-") return options.paste ? ParsePasteStream(in, rules) : ReadDataStream(in, rules);
    if (!options.paste) return LoadDataFile(input, rules);
    std::string message;
    std::FILE* stream = OpenRegularFile(input, message);
    if (stream == nullptr) return CouldntOpen(std::move(message));
    rules.sourceName = input;
    LoadOutcome outcome = ParsePasteStream(stream, rules);
    std::fclose(stream);
    return outcome;
}

// The points and their fitted values, kept for standard output: their text (the results
// table, or the JSON report when it has a head) is made while it is written.
struct ResultsTable {
    std::vector<double> x, y, fitted;
    LineEnd lineEnd = LineEnd::Lf;
    NumberStyle style = NumberStyle::Fixed;
    std::optional<nlohmann::ordered_json> reportHead;
    FitOutcome outcome;  // the statistics the report's points carry

    bool Write(const TakePiece& take) const {
        const int n = static_cast<int>(x.size());
        if (reportHead)
            return WriteFitReport(*reportHead, n, x.data(), y.data(), fitted.data(), outcome, lineEnd, take);
        return ResultsTextPieces(n, x.data(), y.data(), fitted.data(), lineEnd, style, take);
    }
};

// What one input gave: the text for standard output (neither out nor table when saved or
// refused), its messages in the order the window would show them, and its exit status.
struct InputRun {
    std::string out;
    std::optional<ResultsTable> table;
    std::vector<std::string> messages;
    int status = kExitFitted;
    bool noMemory = false;  // ran out of memory: strings::kNoMemoryForFit

    bool HasOutput() const { return !out.empty() || (table && (table->reportHead || !table->x.empty())); }
};

// The data as the legend names them: the file's name without its folder, "Pasted points" for a
// paste, "stdin" for standard input.
std::string LegendDataName(const FitOptions& options, const std::string& input) {
    if (options.paste) return strings::kLegendPasted;
    if (input == "-") return "stdin";
    const std::size_t slash = input.find_last_of('/');
    return slash == std::string::npos ? input : input.substr(slash + 1);
}

InputRun FitInput(const FitOptions& options, const FitParameters& parameters, const std::string& input,
                  std::FILE* in, bool several) {
    InputRun run;
    const auto refuse = [&run](std::optional<std::string> message) {
        if (message) run.messages.push_back(std::move(*message));
        run.status = kExitRefused;
        return std::move(run);
    };
    LoadOutcome loaded;
    try {
        loaded = ReadInput(options, input, in);
    } catch (const std::bad_alloc&) {
        return refuse(strings::kNoMemoryForPoints);
    }
    for (const UserMessage& message : loaded.messages) run.messages.push_back(message.text);
    if (loaded.status != LoadStatus::Loaded) return refuse(std::nullopt);
    // The picture names its axes from the data's header, as the window does.
    FitOptions pictured = options;
    pictured.plot.titles =
        TitlesFromColumnNames(loaded.columnNames, loaded.columns, loaded.xColumn, loaded.yColumn);
    pictured.plot.dataName = LegendDataName(options, input);
    pictured.plot.fitName = LegendFitName(!parameters.IsPolynomial(), parameters.nDegree,
                                          parameters.nHalfWindow, parameters.nRobustIter);
    if (options.plot.plotOnly) {
        if (std::optional<std::string> message = WritePlot(pictured.plot, loaded.x, loaded.y, nullptr))
            return refuse(std::move(message));
        return run;
    }

    const int n = static_cast<int>(loaded.x.size());
    std::vector<double> fitted;
    try {
        ResizeLarge(fitted, loaded.x.size());
    } catch (const std::bad_alloc&) {
        return refuse(strings::kNoMemoryForPoints);
    }
    FitOutcome outcome;
    {
        const InterruptibleFit fitting;
        // A stopped fit writes nothing, so its values need no scratch of their own.
        outcome = RunFit(parameters, n, loaded.x.data(), loaded.y.data(), fitted.data(),
                         options.stats || options.json || options.plot.band, &ProgramProgress(),
                         StopLeaves::Anything);
    }
    // Stopped by Ctrl+C: nothing more is said or written.
    if (outcome.cancelled) {
        run.status = kExitInterrupted;
        return run;
    }
    for (const UserMessage& message : outcome.messages) run.messages.push_back(message.text);
    if (outcome.refused) return refuse(std::nullopt);

    // The hooks (the picture) run before any text goes out, so that a refused output leaves
    // standard output empty, as status 1 promises.
    const FitRun fitRun{pictured, parameters, input, loaded.x, loaded.y, fitted, outcome};
    for (const AfterFitHook& hook : AfterFitHooks()) {
        if (std::optional<std::string> message = hook(fitRun)) return refuse(std::move(message));
    }

    const int nonFinite = outcome.nonFinite;
    if (options.wantText) {
        const bool saved = options.output || options.outputDir;
        const LineEnd lineEnd = saved ? LineEnd::CrLf : LineEnd::Lf;
        const NumberStyle style = options.precise ? NumberStyle::Precise : NumberStyle::Fixed;
        std::string text;
        ResultsTable table{
            std::move(loaded.x), std::move(loaded.y), std::move(fitted), lineEnd, style, {}, {}};
        if (options.json) {
            // Among several inputs, one object per line, each naming its file first.
            nlohmann::ordered_json head =
                several ? nlohmann::ordered_json{{"file", input}} : nlohmann::ordered_json::object();
            head.update(FitReportHead(parameters, outcome));
            table.reportHead = std::move(head);
            table.outcome = std::move(outcome);
        } else if (options.stats) {
            // The coefficient table (polynomial mode), then the summary.
            text = CoefficientTableText(outcome.coefficients, *outcome.statistics, lineEnd) +
                   StatisticsText(*outcome.statistics, lineEnd);
        } else if (options.coefficients) {
            text = ValueLines(static_cast<int>(outcome.coefficients.size()), outcome.coefficients.data(),
                              lineEnd, options.precise ? NumberStyle::Precise : NumberStyle::Coefficient);
        }
        const bool tabled = options.json || (!options.stats && !options.coefficients);
        if (tabled && !saved) run.table = std::move(table);
        if (saved) {
            const std::string path =
                options.output ? *options.output : *options.outputDir + "/" + OutputFileName(input);
            SaveOutcome result;
            {
                SavingOutput saving;
                // A table goes into the file as it is made, never whole in memory.
                result = tabled ? SavePiecewise(path,
                                                [&table](const SavePiece& take) { return table.Write(take); })
                                : SaveTextFile(path, text);
                if (result.ok) saving.Saved();
            }
            if (!result.ok) return refuse(result.message);
        } else {
            run.out = std::move(text);
        }
    }
    run.status = nonFinite > 0 ? kExitNotComputed : kExitFitted;
    return run;
}

// One input, where running out of memory in the fit or its text (many points with statistics,
// say) is refused with a message like any other refusal, also on a thread of its own.
InputRun RunInput(const FitOptions& options, const FitParameters& parameters, const std::string& input,
                  std::FILE* in, bool several) {
    try {
        return FitInput(options, parameters, input, in, several);
    } catch (const std::bad_alloc&) {
    }
    // Out of the handler, where what was held is given back, and without a fresh allocation:
    // the message is written from its constant when the run is reported.
    InputRun run;
    run.noMemory = true;
    run.status = kExitRefused;
    return run;
}

// Standard output took the text (after heading); otherwise the message and status 1.
bool WriteOut(std::FILE* out, std::FILE* err, const std::string& heading, const InputRun& run) {
    const auto put = [out](std::string_view text) {
        return std::fwrite(text.data(), 1, text.size(), out) == text.size();
    };
    bool written = put(heading) && put(run.out);
    if (written && run.table) {
        try {
            written = run.table->Write(put);
        } catch (const std::bad_alloc&) {
            Say(err, strings::kNoMemoryForResults);
            return false;
        }
    }
    if (written && std::fflush(out) == 0) return true;
    Say(err, FileMessage(strings::kCouldntWriteFile, strings::kFitStandardOutputName, errno));
    return false;
}

// Of two exit statuses, the one that says more is wrong: an interruption, then a usage error,
// then a refusal, then values not computed, then none of these.
int MoreSerious(int a, int b) {
    const auto rank = [](int status) {
        switch (status) {
            case kExitInterrupted:
                return 4;
            case kExitUsage:
                return 3;
            case kExitRefused:
                return 2;
            case kExitNotComputed:
                return 1;
            default:
                return 0;
        }
    };
    return rank(b) > rank(a) ? b : a;
}

// Several inputs: fitted in parallel on all cores, written in the order given as each is ready.
int RunInputs(const FitOptions& options, const FitParameters& parameters,
              const std::vector<std::string>& inputs, std::FILE* in, std::FILE* out, std::FILE* err) {
    const std::size_t count = inputs.size();
    std::vector<InputRun> runs(count);
    std::vector<char> done(count, 0);
    std::mutex mutex;
    std::condition_variable ready;
    std::atomic<std::size_t> next{0};
    // Fits the next input not yet taken; false when none is left.
    const auto workOne = [&] {
        const std::size_t i = next++;
        if (i >= count) return false;
        InputRun run = RunInput(options, parameters, inputs[i], in, true);
        const std::lock_guard<std::mutex> lock(mutex);
        runs[i] = std::move(run);
        done[i] = 1;
        ready.notify_all();
        return true;
    };
    const auto work = [&] {
        while (workOne()) {
        }
    };
    // This thread fits inputs too, so helpers are needed only for the other cores.
    const std::size_t helpers =
        std::min<std::size_t>(count, std::max(1u, std::thread::hardware_concurrency())) - 1;
    ProgressLine line(err, IsTerminal(err), ProgramProgress(), FitRunning);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < helpers; ++t) {
        // Where no more threads can start (a limit on processes or memory), fewer do the work,
        // or this one alone.
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break;
        }
    }

    int status = kExitFitted;
    bool anyBlock = false, outputOk = true;
    for (std::size_t i = 0; i < count; ++i) {
        InputRun run;
        {
            std::unique_lock<std::mutex> lock(mutex);
            while (done[i] == 0) {
                lock.unlock();
                const bool took = workOne();
                lock.lock();
                if (!took) ready.wait(lock, [&] { return done[i] != 0; });
            }
            run = std::move(runs[i]);
        }
        // Ctrl+C stops every fit; from then on nothing more is written.
        if (status == kExitInterrupted || run.status == kExitInterrupted) {
            status = kExitInterrupted;
            continue;
        }
        const std::string name = inputs[i] == "-" ? strings::kFitStandardInputName : inputs[i];
        line.Aside([&] {
            for (const std::string& message : run.messages)
                Say(err, FormatMessage(strings::kFitFileMessage, name.c_str(), message.c_str()));
            if (run.noMemory) std::fprintf(err, "%s: %s\n", name.c_str(), strings::kNoMemoryForFit);
            if (run.HasOutput() && outputOk) {
                // JSON lines name their file themselves.
                const std::string heading =
                    options.json
                        ? std::string()
                        : (anyBlock ? "\n" : "") + FormatMessage(strings::kFitFileBlock, name.c_str());
                outputOk = WriteOut(out, err, heading, run);
                anyBlock = true;
                if (!outputOk) run.status = MoreSerious(run.status, kExitRefused);
            }
        });
        status = MoreSerious(status, run.status);
    }
    for (std::thread& thread : threads) thread.join();
    return status;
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

    if (std::optional<std::string> message = CheckOutputsAreNotInputs(options)) {
        Say(err, *message);
        return kExitUsage;
    }

    FitParameters parameters;
    if (std::optional<std::string> message = ReadParameters(options, parameters)) {
        Say(err, *message);
        return kExitRefused;
    }

    const std::vector<std::string> inputs = InputsOrStandardInput(options);
    if (inputs.size() > 1) return RunInputs(options, parameters, inputs, in, out, err);
    InputRun run;
    {
        const ProgressLine line(err, IsTerminal(err), ProgramProgress(), FitRunning);
        run = RunInput(options, parameters, inputs[0], in, false);
    }
    if (run.status == kExitInterrupted) return kExitInterrupted;
    for (const std::string& message : run.messages) Say(err, message);
    if (run.noMemory) Say(err, strings::kNoMemoryForFit);
    if (run.HasOutput() && !WriteOut(out, err, std::string(), run)) return kExitRefused;
    return run.status;
}

}  // namespace vantrel::cli

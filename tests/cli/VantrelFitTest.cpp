// Runs the built vantrel-fit as a script would: arguments and standard input in, standard
// output, standard error and the exit status out.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/text/MessageFormat.h"
#include "core/text/Strings.h"
#include "core/text/Version.h"

#if defined(__SANITIZE_ADDRESS__)
// Set when GCC reports AddressSanitizer through __SANITIZE_ADDRESS__. Tests that cap the address
// space or preload a library check this macro and skip under the sanitizer.
#define VANTREL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang reports the sanitizer through __has_feature instead. It ends with the same macro, so one
// #ifdef covers both compilers.
#define VANTREL_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

namespace fs = std::filesystem;

// What one run of the program left behind. Execute fills every field; the -1 default is only seen
// if a run is never made.
struct ProgramRun {
    std::string out;
    std::string err;
    int status = -1;
};

// Reads the whole file in binary mode so "\r\n" endings reach the comparisons byte for byte. A
// file that cannot be opened yields an empty string, not an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// Fixture that gives each test its own fresh folder under /tmp. Every file a test makes goes
// there, and TearDown removes the folder with all it holds.
class VantrelFit : public testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp rewrites the six X's in place, so the pattern must be a writable array and not a
        // string literal.
        char pattern[] = "/tmp/vantrel-fit-test-XXXXXX";
        // A folder that cannot be made stops the test here, before any path built from m_folder is
        // used.
        ASSERT_NE(nullptr, mkdtemp(pattern));
        m_folder = pattern;
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // environment: "NAME=VALUE" settings added to the program's own.
    ProgramRun Execute(const std::vector<std::string>& arguments, const std::string& input = "",
                       const std::vector<std::string>& environment = {}) const {
        // Every run reuses the same three files in the test's folder. The input is written out
        // before the fork, and the output files are truncated in the child, so a later Execute
        // overwrites what an earlier one captured.
        const std::string inPath = m_folder + "/stdin", outPath = m_folder + "/stdout",
                          errPath = m_folder + "/stderr";
        std::ofstream(inPath, std::ios::binary) << input;
        // argv points into `arguments`, which outlives the exec. execv wants char* but leaves the
        // strings unchanged, which is why the const_cast is needed. The list ends with the nullptr
        // pushed below.
        std::vector<char*> argv{const_cast<char*>(VANTREL_FIT_PROGRAM)};
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        const pid_t child = fork();
        // Child side: it redirects the three standard streams, adds the settings, then becomes the
        // program.
        if (child == 0) {
            const int in = open(inPath.c_str(), O_RDONLY);
            const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            // Descriptors 0, 1 and 2 are replaced before exec, so the program sees the files as
            // its standard input, output and error.
            dup2(in, 0);
            dup2(out, 1);
            dup2(err, 2);
            // putenv runs only in the child after the fork, so the test process's own environment
            // never changes. The strings stay valid because the caller's vector lives until exec.
            for (const std::string& setting : environment) putenv(const_cast<char*>(setting.c_str()));
            // execv returns only if the program could not start. _exit(127) then ends the child
            // without running the parent's exit handlers or flushing stdio buffers it shares with
            // the parent.
            execv(argv[0], argv.data());
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ProgramRun run;
        // A child ended by a signal gets 128, so a crash is not read as any ordinary exit status a
        // case expects.
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        run.out = ReadFile(outPath);
        run.err = ReadFile(errPath);
        return run;
    }

    // Absolute path of this test's own temporary folder, set in SetUp.
    std::string m_folder;
};

// Folder of data files named by the build. line.txt, paste.txt, blank-end.txt and one-x.txt are
// read from it.
const std::string kData = VANTREL_TEST_DATA;
// 1 << 20 = 1,048,576, the limit quoted in EndlessLineRefused. That case's second line is one
// character longer.
constexpr std::size_t kMaxLine = 1 << 20;
// Output for kLine: x, y and the fitted value, tab-separated with six decimals. The points lie on
// y = 2x + 1, so each fitted value equals its y.
const std::string kLineFit =
    "1.000000\t3.000000\t3.000000\n2.000000\t5.000000\t5.000000\n3.000000\t7.000000\t7.000000\n";
// A header line, then three points on y = 2x + 1.
const std::string kLine = "x y\n1 3\n2 5\n3 7\n";
// The same results with CRLF endings, as the program writes them to a file named by -o.
const std::string kLineFitCrLf =
    "1.000000\t3.000000\t3.000000\r\n2.000000\t5.000000\t5.000000\r\n3.000000\t7.000000\t7.000000\r\n";
// Polynomial mode without reweighting. With no --degree it gives two coefficients (1 and 2 in the
// Coefficients case), so the default fit is a straight line.
const std::vector<std::string> kPolynomialLine{"--mode", "polynomial", "--robust", "0"};
// Scattered about a line; its statistics are worked out exactly in tests/core/fitting.
const std::string kScatter = "1 1\n2 3\n3 2\n4 5\n5 4\n6 7\n";

// Takes `arguments` by value and appends `more`, so a shared constant such as kPolynomialLine can
// be extended without being changed.
std::vector<std::string> With(std::vector<std::string> arguments, const std::vector<std::string>& more) {
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

// One table row: the expected standard output and error are compared exactly, whole strings,
// together with the exit status.
struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string input;
    std::string out;
    std::string err;
    int status;
};

// Each row becomes one test named after its `name`. The exit statuses used are 0 for success, 1
// for refused input, 2 for usage errors and 3 when fitted values or statistics could not be
// computed.
const Case kCases[] = {
    {"Version", {"--version"}, "", "vantrel-fit " VANTREL_VERSION "\n", "", 0},
    {"FileArgument", With(kPolynomialLine, {kData + "/line.txt"}), "", kLineFit, "", 0},
    {"StandardInput", kPolynomialLine, kLine, kLineFit, "", 0},
    {"DashIsStandardInput", With(kPolynomialLine, {"-"}), kLine, kLineFit, "", 0},
    {"EqualsForm", {"--mode=polynomial", "--robust=0", "--degree=1"}, kLine, kLineFit, "", 0},
    {"Coefficients", With(kPolynomialLine, {"--coefficients"}), kLine, "1\n2\n", "", 0},
    // "%.10g": a coefficient far below 5e-7 is not printed as zero; --precise keeps "%.17g".
    {"SmallCoefficient", With(kPolynomialLine, {"--coefficients"}), "0 0\n1 1e-9\n2 2e-9\n", "0\n1e-09\n", "",
     0},
    {"PreciseCoefficients", With(kPolynomialLine, {"--coefficients", "--precise"}), "0 0.1\n1 0.1\n",
     "0.10000000000000001\n0\n", "", 0},
    {"Precise",
     {"--mode", "polynomial", "--degree", "0", "--robust", "0", "--precise"},
     "0.1 1\n0.2 2\n0.3 3\n",
     "0.10000000000000001\t1\t2\n0.20000000000000001\t2\t2\n0.29999999999999999\t3\t2\n",
     "",
     0},
    // Pasted numbers keep every digit, as a file's do.
    {"PasteIsDoublePrecision",
     {"--paste", "--mode", "polynomial", "--robust", "0", "--precise", "--degree", "0"},
     "X\tY\n0.1 1\n1700000010 3\n",
     "0.10000000000000001\t1\t2\n1700000010\t3\t2\n",
     "",
     0},
    {"PasteFromFile",
     {"--paste", "--mode", "polynomial", "--robust", "0", kData + "/paste.txt"},
     "",
     "0.100000\t1.000000\t1.000000\n2.000000\t3.000000\t3.000000\n",
     "",
     0},
    {"SortHintOnStandardError", kPolynomialLine, "3 7\n1 3\n2 5\n",
     "3.000000\t7.000000\t7.000000\n1.000000\t3.000000\t3.000000\n2.000000\t5.000000\t5.000000\n",
     std::string(strings::kSortHint) + "\n", 0},
    // Parameters: checked first, degree, then half-window (even in polynomial mode), then robust.
    {"DegreeBeforeHalfWindow",
     {"--degree", "7", "--half-window", "0"},
     kLine,
     "",
     "Please enter an integer between 0 and 6.\n",
     1},
    {"HalfWindowInPolynomialMode", With(kPolynomialLine, {"--half-window", "5001"}), kLine, "",
     "Please enter an integer between 1 and 5000.\n", 1},
    {"HalfWindowBeforeRobust",
     {"--half-window", "0", "--robust", "x"},
     kLine,
     "",
     "Please enter an integer between 1 and 5000.\n",
     1},
    {"DegreeNotAnInteger", {"--degree", "1.5"}, kLine, "", "Please enter an integer.\n", 1},
    {"RobustTooLarge", {"--robust", "2147483648"}, kLine, "", "Please enter an integer.\n", 1},
    {"ParametersBeforeInput",
     {"--degree", "-1", "/nonexistent/file.txt"},
     "",
     "",
     "Please enter an integer between 0 and 6.\n",
     1},
    // Input and fit refused.
    {"MissingFile",
     {"/nonexistent/file.txt"},
     "",
     "",
     "Couldn't open file\n/nonexistent/file.txt: No such file or directory\n",
     1},
    {"Directory", {kData}, "", "", "Couldn't open file\n" + kData + ": Is a directory\n", 1},
    {"BlankLineAtEndIgnored", With(kPolynomialLine, {kData + "/blank-end.txt"}), "",
     "1.000000\t2.000000\t2.000000\n3.000000\t4.000000\t4.000000\n", "", 0},
    {"CommaSeparatedWithHeader", kPolynomialLine, "x,y\n1,3\n2,5\n3,7\n", kLineFit, "", 0},
    {"RaggedLine", {}, "0 1\n1 2 3\n4 5\n", "", "Line 2 holds 3 numbers; every line needs 2.\n", 1},
    {"NotFinite", {}, "1 2\n2 1e309\n", "", "Line 2 holds a value that is not a finite number.\n", 1},
    {"EndlessLineRefused",
     {},
     "1 2\n" + std::string(kMaxLine + 1, '3'),
     "",
     "Line 2 is longer than 1048576 characters.\n",
     1},
    {"PasteRaggedLine", {"--paste"}, "1 2\n3 4\n5\n", "", "Line 3 holds 1 number; every line needs 2.\n", 1},
    {"EmptyInput",
     {},
     "",
     "",
     std::string(strings::kNeedTwoDimensions) + "\nThere is no text in standard input.\n",
     1},
    {"PastedWords",
     {"--paste"},
     "hello world\n",
     "",
     std::string(strings::kNeedTwoDimensions) + "\nNo line of the pasted text holds two numbers.\n",
     1},
    {"PastedOnePoint",
     {"--paste"},
     "1 2\n",
     "",
     std::string(strings::kLessThanFour) + "\nThe pasted text holds 1 point; at least 2 are needed.\n",
     1},
    // Blank lines are skipped anywhere, among the header lines and between blocks of points.
    {"BlankLinesSkipped", kPolynomialLine, "\nx y\n\n1 3\n\n2 5\n \n3 7\n", kLineFit, "", 0},
    // A first column without a header name holds row names (R's write.csv): X and Y are the next two.
    {"RowNamesSkipped", With(kPolynomialLine, {"--coefficients"}),
     "\"\",\"speed\",\"dist\"\n\"1\",1,3\n\"2\",2,5\n\"3\",3,7\n", "1\n2\n", "", 0},
    {"TooFewForTheWindow",
     {},
     kLine,
     "",
     "Smoothing needs at least 7 points for half-window 3, but only 3 are loaded.\n",
     1},
    {"HintThenError",
     {},
     "3 1\n1 2\nword\n",
     "",
     std::string(strings::kSortHint) + "\nLine 3: column 1 is not a number.\n",
     1},
    // Values that cannot be computed.
    {"SingularPolynomial",
     {"--mode", "polynomial", "--degree", "2", kData + "/one-x.txt"},
     "",
     "1.000000\t1.000000\tnan\n1.000000\t2.000000\tnan\n1.000000\t3.000000\tnan\n",
     "3 of 3 fitted values could not be computed. The least-squares system is singular: too few distinct X "
     "values for this degree.\n",
     3},
    // No local fit can be made: the ends are not computed, not the input Y shown as a fit.
    {"RobustSmoothingWithoutFits",
     {"--robust", "-1", "--half-window", "2"},
     "1 1\n1 5\n1 2\n1 8\n1 3\n1 9\n1 4\n1 7\n1 6\n1 0\n",
     "1.000000\t1.000000\tnan\n1.000000\t5.000000\tnan\n1.000000\t2.000000\tnan\n1.000000\t8.000000\tnan\n1."
     "000000\t3.000000\t5.000000\n1.000000\t9.000000\t5.000000\n1.000000\t4.000000\tnan\n1.000000\t7."
     "000000\tnan\n1.000000\t6.000000\tnan\n1.000000\t0.000000\tnan\n",
     "8 of 10 fitted values could not be computed. The local fits are singular: too few distinct X values "
     "for "
     "this degree.\n",
     3},
    {"NanInInputRefused",
     {"--mode", "polynomial", "--degree", "0", "--robust", "0"},
     "1 2\n2 -nan\n",
     "",
     "Line 2 holds a value that is not a finite number.\n",
     1},
    // Usage errors.
    {"UnknownOption",
     {"--bogus"},
     kLine,
     "",
     "vantrel-fit: unknown option '--bogus'\nTry 'vantrel-fit --help' for more information.\n",
     2},
    {"MissingValue",
     {"--degree"},
     kLine,
     "",
     "vantrel-fit: option '--degree' needs a value\nTry 'vantrel-fit --help' for more information.\n",
     2},
    {"FlagWithValue",
     {"--precise=yes"},
     kLine,
     "",
     "vantrel-fit: option '--precise' takes no value\nTry 'vantrel-fit --help' for more information.\n",
     2},
    {"CoefficientsInSmoothMode",
     {"--coefficients"},
     kLine,
     "",
     "vantrel-fit: --coefficients needs --mode polynomial\nTry 'vantrel-fit --help' for more information.\n",
     2},
    {"UnknownMode",
     {"--mode", "linear"},
     kLine,
     "",
     "vantrel-fit: --mode must be smooth or polynomial, not 'linear'\nTry 'vantrel-fit --help' for more "
     "information.\n",
     2},
    // Statistics.
    // The coefficient table as summary(lm(y ~ x)) gives it, then the summary and the F test.
    {"Stats", With(kPolynomialLine, {"--stats"}), kScatter,
     "term estimate std_error t_value p_value ci_lower ci_upper\n"
     "1 0.06666666667 1.02183 0.0652427 0.951111 -2.77038 2.90371\n"
     "x 1.028571429 0.262381 3.92015 0.0172455 0.300086 1.75706\n"
     "n: 6\nresidual SD: 1.09762\nR\u00b2: 0.793469 (adj. 0.741837)\nresidual df: 4\n"
     "F: 15.3676 on 1 and 4 degrees of freedom, p-value: 0.0172455\n",
     "", 0},
    // As many coefficients as points: no figure that needs residual degrees of freedom.
    {"StatsWithoutResidualDf", With(kPolynomialLine, {"--stats", "--degree", "1"}), "1 3\n2 5\n",
     "term estimate std_error t_value p_value ci_lower ci_upper\n1 1 NA NA NA NA NA\nx 2 NA NA NA NA NA\n"
     "n: 2\nresidual SD: not computed\nR\u00b2: 1 (adj. not computed)\nresidual df: 0\nF: not computed\n",
     "", 0},
    {"StatsAndJsonTogether", With(kPolynomialLine, {"--stats", "--format", "json"}), kScatter, "",
     std::string(strings::kFitOneOutputKind) + "\nTry 'vantrel-fit --help' for more information.\n", 2},
    {"StatsAndCoefficientsTogether", With(kPolynomialLine, {"--stats", "--coefficients"}), kScatter, "",
     std::string(strings::kFitOneOutputKind) + "\nTry 'vantrel-fit --help' for more information.\n", 2},
    {"UnknownFormat", With(kPolynomialLine, {"--format=xml"}), kScatter, "",
     "vantrel-fit: --format must be text or json, not 'xml'\nTry 'vantrel-fit --help' for more "
     "information.\n",
     2},
    {"FormatTextIsTheDefault", With(kPolynomialLine, {"--format", "text"}), kLine, kLineFit, "", 0},
    {"OutputWithTwoInputs",
     {"-o", "out.txt", "a.txt", "b.txt"},
     "",
     "",
     "vantrel-fit: -o takes the results of one input; use --output-dir DIR for several\nTry 'vantrel-fit "
     "--help' "
     "for more information.\n",
     2},
    {"StandardInputTwice",
     {"-", "a.txt", "-"},
     "",
     "",
     "vantrel-fit: standard input (-) can be read only once\nTry 'vantrel-fit --help' for more "
     "information.\n",
     2},
    {"SameOutputName",
     {"--output-dir", "out", "a/x.txt", "b/x.csv"},
     "",
     "",
     "vantrel-fit: 'a/x.txt' and 'b/x.csv' would both be saved as x.fit.txt\nTry 'vantrel-fit --help' for "
     "more "
     "information.\n",
     2},
    // Columns by number or by header name.
    {"ColumnsByNumber", With(kPolynomialLine, {"--columns", "3,1"}), "t x y\n3 1 1\n5 2 2\n7 3 3\n", kLineFit,
     "", 0},
    {"ColumnNumbersByTheIntegerRule", With(kPolynomialLine, {"--columns", "+3, 1 "}),
     "t x y\n3 1 1\n5 2 2\n7 3 3\n", kLineFit, "", 0},
    {"ColumnZero",
     {"--columns", "0,1"},
     "1 2 3\n",
     "",
     "vantrel-fit: --columns: there is no column 0; the data has 3\n",
     1},
    {"ColumnsByName", With(kPolynomialLine, {"--columns=y,t"}), "t;x;y\n3;0;1\n5;0;2\n7;0;3\n", kLineFit, "",
     0},
    {"DefaultColumnsOneAndTwo", kPolynomialLine, "1,3,9\n2,5,9\n3,7,9\n", kLineFit, "", 0},
    {"ColumnNumberBeyondTheTable",
     {"--columns", "1,4"},
     "1 2 3\n",
     "",
     "vantrel-fit: --columns: there is no column 4; the data has 3\n",
     1},
    {"ColumnNameNotInTheHeader",
     {"--columns", "x,volt"},
     "x y\n1 2\n",
     "",
     "vantrel-fit: --columns: no column is named 'volt'\n",
     1},
    {"ColumnsNotAPair",
     {"--columns", "1"},
     kLine,
     "",
     "vantrel-fit: --columns must be X,Y (column numbers from 1, or header names), not '1'\nTry 'vantrel-fit "
     "--help' for more information.\n",
     2},
};

// gtest prints a failing parameter with this, so a report shows the case's name and not the bytes
// of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Joins the fixture to the parameter interface, so every table row runs in its own temporary
// folder.
class VantrelFitCases : public VantrelFit, public testing::WithParamInterface<Case> {};

// Each row runs once with no added environment; all three of output, error and status must match.
TEST_P(VantrelFitCases, OutputMessagesAndStatus) {
    const Case& c = GetParam();
    const ProgramRun run = Execute(c.arguments, c.input);
    EXPECT_EQ(c.out, run.out);
    EXPECT_EQ(c.err, run.err);
    EXPECT_EQ(c.status, run.status);
}

// The name generator uses Case::name as the test name. gtest needs each to be unique and made only
// of letters, digits and underscores, which the CamelCase names are.
INSTANTIATE_TEST_SUITE_P(Table, VantrelFitCases, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// Checks only that each option and the "Exit status" heading appear somewhere in the help text,
// not what is said about them.
TEST_F(VantrelFit, HelpDescribesEveryOption) {
    const ProgramRun run = Execute({"--help"});
    EXPECT_EQ(0, run.status);
    EXPECT_EQ("", run.err);
    for (const char* option :
         {"--mode", "--degree", "--half-window", "--robust", "--paste", "--precise", "--coefficients",
          "--stats", "--format", "-o", "--help", "--version", "Exit status"})
        EXPECT_NE(std::string::npos, run.out.find(option)) << option;
}

// Runs twice, once with "-o PATH" and once with "--output=PATH". The file is removed between
// rounds, so the second round cannot pass on the first round's file.
TEST_F(VantrelFit, OutputFileGetsCrLfAndNothingOnStandardOutput) {
    const std::string path = m_folder + "/result.txt";
    for (const std::vector<std::string>& form :
         {std::vector<std::string>{"-o", path}, std::vector<std::string>{"--output=" + path}}) {
        const ProgramRun run = Execute(With(kPolynomialLine, form), kLine);
        EXPECT_EQ(0, run.status);
        EXPECT_EQ("", run.out);
        EXPECT_EQ("", run.err);
        EXPECT_EQ(
            "1.000000\t3.000000\t3.000000\r\n2.000000\t5.000000\t5.000000\r\n3.000000\t7.000000\t7."
            "000000\r\n",
            ReadFile(path));
        fs::remove(path);
    }
}

// kScatter fitted by a straight line, checked against least-squares values. The slope is 36/35 =
// 1.0285714285714286.
TEST_F(VantrelFit, JsonReadsBackWithEveryFigure) {
    const ProgramRun run = Execute(With(kPolynomialLine, {"--format", "json"}), kScatter);
    ASSERT_EQ(0, run.status) << run.err;
    const nlohmann::json report = nlohmann::json::parse(run.out);
    EXPECT_EQ("polynomial", report["mode"]);
    EXPECT_EQ(1, report["degree"]);
    // Polynomial mode has no half-window, so the key is present with null as its value.
    EXPECT_TRUE(report["half_window"].is_null());
    EXPECT_EQ(0, report["robust"]);
    EXPECT_EQ(6, report["n"]);
    // Index 0 is the intercept and index 1 the slope, in the same order as "terms".
    EXPECT_NEAR(1.0285714285714286, report["coefficients"][1].get<double>(), 1e-15);
    EXPECT_NEAR(0.26238052026582687, report["standard_errors"][1].get<double>(), 1e-15);
    EXPECT_NEAR(1.0976164652381563, report["residual_sd"].get<double>(), 1e-14);
    EXPECT_NEAR(0.79346938775510204, report["r_squared"].get<double>(), 1e-15);
    EXPECT_NEAR(0.74183673469387755, report["adjusted_r_squared"].get<double>(), 1e-15);
    // Six points less two coefficients leaves 4 residual degrees of freedom.
    EXPECT_EQ(4.0, report["residual_df"].get<double>());
    // A straight-line fit uses two parameters.
    EXPECT_NEAR(2.0, report["equivalent_parameters"].get<double>(), 1e-12);
    EXPECT_EQ(0, report["not_computed"]);
    EXPECT_TRUE(report["statistics_not_computed"].is_null());
    // The coefficient table and the F test, as summary(lm(y ~ x)) gives them.
    EXPECT_EQ((std::vector<std::string>{"1", "x"}), report["terms"].get<std::vector<std::string>>());
    // The slope's t value is the estimate over its standard error: 1.0285714 / 0.2623805 =
    // 3.920152.
    EXPECT_NEAR(3.920151646659388422, report["t_values"][1].get<double>(), 1e-13);
    EXPECT_NEAR(0.951111301704735124, report["p_values"][0].get<double>(), 1e-13);
    EXPECT_NEAR(0.017245481149199368, report["p_values"][1].get<double>(), 1e-15);
    ASSERT_EQ(2u, report["confidence_intervals"][1].size());
    // Interval = estimate ∓ t(0.975, 4) × SE. For example, 1.0285714 − 2.7764451 × 0.2623805 =
    // 0.300086, which is the ci_lower shown by the Stats case.
    EXPECT_NEAR(1.0285714285714286 - 2.7764451051977987 * 0.26238052026582687,
                report["confidence_intervals"][1][0].get<double>(), 1e-13);
    EXPECT_NEAR(1.0285714285714286 + 2.7764451051977987 * 0.26238052026582687,
                report["confidence_intervals"][1][1].get<double>(), 1e-13);
    EXPECT_NEAR(15.367588932806331, report["f_statistic"].get<double>(), 1e-12);
    // With one predictor F is the slope's t squared, 3.920152² = 15.36759. Its p-value therefore
    // equals the slope's p-value to about 1e-16.
    EXPECT_NEAR(0.017245481149199333, report["f_p_value"].get<double>(), 1e-15);
    ASSERT_EQ(6u, report["points"].size());
    const nlohmann::json& first = report["points"][0];
    EXPECT_EQ(1.0, first["x"].get<double>());
    EXPECT_EQ(1.0, first["y"].get<double>());
    // The first point's standard error of the fitted value. lower and upper are the fitted value ∓
    // t × se.
    EXPECT_NEAR(0.79439647509111482, first["se"].get<double>(), 1e-14);
    // t(0.975, 4) = 2.7764451051977987
    EXPECT_NEAR(first["fit"].get<double>() - 2.7764451051977987 * 0.79439647509111482,
                first["lower"].get<double>(), 1e-12);
    EXPECT_NEAR(first["fit"].get<double>() + 2.7764451051977987 * 0.79439647509111482,
                first["upper"].get<double>(), 1e-12);
}

// A degree-2 fit through three points uses as many coefficients as points, leaving zero residual
// degrees of freedom. The fitted values are still numbers, while every figure that needs spread
// becomes JSON null.
TEST_F(VantrelFit, JsonNumbersThatAreNotFiniteAreNull) {
    const ProgramRun run = Execute(With(kPolynomialLine, {"--format", "json", "--degree", "2"}), kLine);
    ASSERT_EQ(0, run.status) << run.err;
    const nlohmann::json report = nlohmann::json::parse(run.out);
    EXPECT_TRUE(report["residual_sd"].is_null());
    EXPECT_TRUE(report["adjusted_r_squared"].is_null());
    for (const nlohmann::json& se : report["standard_errors"]) EXPECT_TRUE(se.is_null());
    for (const nlohmann::json& point : report["points"]) {
        EXPECT_TRUE(point["fit"].is_number());
        EXPECT_TRUE(point["se"].is_null());
        EXPECT_TRUE(point["lower"].is_null());
    }
}

// Figures that could not be computed are null, with the reason; smoothing has no table and no F.
TEST_F(VantrelFit, JsonWithoutFiguresThatWereNotComputed) {
    // Twelve points whose y repeats 0, 1, 2. With half-window 1 the run ends with status 3 and the
    // statistics are left out.
    std::string points;
    for (int i = 0; i < 12; ++i) points += std::to_string(i) + " " + std::to_string(i % 3) + "\n";
    const ProgramRun run = Execute({"--format", "json", "--half-window", "1", "--robust", "0"}, points);
    ASSERT_EQ(3, run.status) << run.err;
    const nlohmann::json report = nlohmann::json::parse(run.out);
    for (const char* key : {"residual_sd", "r_squared", "adjusted_r_squared", "residual_df",
                            "equivalent_parameters", "f_statistic", "f_p_value"})
        EXPECT_TRUE(report[key].is_null()) << key;
    // Smoothing has no coefficient table, so the key is absent altogether rather than null.
    EXPECT_FALSE(report.contains("t_values"));
    EXPECT_NE(std::string::npos,
              report["statistics_not_computed"].get<std::string>().find("Use Half-window 2"));
    // No point gets a standard error while the statistics are not computed.
    for (const nlohmann::json& point : report["points"]) EXPECT_TRUE(point["se"].is_null());
    // --stats leaves them out and says why.
    const ProgramRun stats = Execute({"--stats", "--half-window", "1", "--robust", "0"}, points);
    EXPECT_EQ(3, stats.status);
    EXPECT_EQ(
        "n: 2\nStatistics not computed:\n" + report["statistics_not_computed"].get<std::string>() + "\n",
        stats.out);
}

// A folder that does not exist: nothing reaches standard output, and the message pairs the path
// with the system's reason.
TEST_F(VantrelFit, OutputFileRefused) {
    const ProgramRun run = Execute(With(kPolynomialLine, {"-o", m_folder + "/missing/result.txt"}), kLine);
    EXPECT_EQ(1, run.status);
    EXPECT_EQ("", run.out);
    EXPECT_EQ("Couldn't open file\n" + m_folder + "/missing/result.txt: No such file or directory\n",
              run.err);
}

// Several files: each one's results after "==> FILE <==", in the order given, the same as one call
// per file; a refused file names itself and the others go on; the status is the most serious.
TEST_F(VantrelFit, SeveralFilesInOneCall) {
    // bad.txt has a three-number line (refused), wide.txt has four points (enough for degree 2),
    // missing.txt is never made, and nan.txt has only X = 1 (a singular fit, status 3).
    const std::string bad = m_folder + "/bad.txt", wide = m_folder + "/wide.txt", nan = m_folder + "/nan.txt";
    std::ofstream(bad) << "1 2\n3 4 5\n";
    std::ofstream(wide) << "x y\n1 3\n2 5\n3 7\n4 9\n";
    std::ofstream(nan) << "1 1\n1 2\n1 3\n";
    const std::string line = kData + "/line.txt";
    const std::vector<std::string> files{line, bad, wide, m_folder + "/missing.txt", nan};
    const ProgramRun run = Execute(With({"--mode", "polynomial", "--degree", "2"}, files));
    std::string out, err;
    for (const std::string& file : files) {
        const ProgramRun single = Execute({"--mode", "polynomial", "--degree", "2", file});
        // Expected output: each file that printed something gets a "==> FILE <==" header, and a
        // blank line goes before every header but the first.
        if (!single.out.empty()) out += (out.empty() ? "" : "\n") + ("==> " + file + " <==\n") + single.out;
        std::istringstream lines(single.err);
        for (std::string message; std::getline(lines, message);) {
            // Every error line not already starting with the file's path gets "PATH: " in front.
            // "Couldn't open file" gains the prefix, while the next line already starts with the
            // path and is left alone.
            if (message.rfind(file, 0) != 0) message = file + ": " + message;
            err += message + "\n";
        }
    }
    EXPECT_EQ(out, run.out);
    EXPECT_EQ(err, run.err);
    EXPECT_NE(std::string::npos, run.err.find(bad + ": Line 2 holds 3 numbers; every line needs 2.\n"));
    // bad and missing give 1 and nan gives 3, yet the whole call gives 1: a refusal outranks a fit
    // that could not be computed.
    EXPECT_EQ(1, run.status);  // a refusal weighs more than the singular fit's 3

    // Degree 1 this time. line.txt fits and bad.txt is refused, so the call still gives 1.
    EXPECT_EQ(1, Execute({"--mode", "polynomial", line, bad}).status);
    // Both files fit, so the call gives 0.
    EXPECT_EQ(0, Execute({"--mode", "polynomial", line, wide}).status);
}

TEST_F(VantrelFit, SeveralFilesAsJsonLinesNamingTheirFile) {
    const std::string wide = m_folder + "/wide.txt";
    // Four points, the last off the line y = 2x + 1.
    std::ofstream(wide) << "x y\n1 3\n2 5\n3 7\n4 10\n";
    const std::vector<std::string> json{"--mode", "polynomial", "--format", "json"};
    const std::vector<std::string> files{kData + "/line.txt", wide};
    const ProgramRun run = Execute(With(json, files));
    EXPECT_EQ(0, run.status);
    std::string expected;
    for (const std::string& file : files) {
        const std::string single = Execute(With(json, {file})).out;
        ASSERT_EQ('{', single.front());
        // Each single-file report starts with '{'. The several-file output is expected to be those
        // objects with "file" inserted as the first key, one after another.
        expected += "{\"file\":\"" + file + "\"," + single.substr(1);
    }
    EXPECT_EQ(expected, run.out);
}

// A file name that is not UTF-8 is written with its invalid bytes replaced; the other file's
// results still follow.
TEST_F(VantrelFit, JsonNamesThatAreNotUtf8) {
    // The bytes 0xFF and 0xC3 cannot be read as UTF-8 here, since 0xC3 is followed by '.'.
    const std::string bad = m_folder + "/bad\xff\xc3.txt";
    std::ofstream(bad) << kScatter;
    const ProgramRun run = Execute({"--mode", "polynomial", "--format", "json", bad, kData + "/line.txt"});
    EXPECT_EQ(0, run.status);
    EXPECT_EQ("", run.err);
    std::istringstream lines(run.out);
    std::vector<nlohmann::json> reports;
    // The output holds one JSON object per line, so each line is parsed on its own.
    for (std::string line; std::getline(lines, line);) reports.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(2u, reports.size());
    // Each of the two invalid bytes becomes one U+FFFD.
    EXPECT_EQ(m_folder + "/bad\uFFFD\uFFFD.txt", reports[0]["file"]);
    EXPECT_EQ(6u, reports[0]["points"].size());
    EXPECT_EQ(kData + "/line.txt", reports[1]["file"]);
}

// Where no thread can start, the inputs are fitted one after another, as one call per file
// would fit them.
TEST_F(VantrelFit, SeveralFilesWithoutThreads) {
#ifdef VANTREL_ADDRESS_SANITIZER
    // The preloaded library would load ahead of the sanitizer's runtime.
    GTEST_SKIP() << "the sanitizers' runtime must be the first library loaded";
#else
    // Long enough for the reader, the smoother and the results text to share their work out.
    const std::string big = m_folder + "/big.txt";
    {
        std::ofstream file(big);
        // 300,000 points with y = (i mod 1000) × 7 mod 1000, so the values keep jumping about.
        for (int i = 0; i < 300000; ++i) file << i << ' ' << (i % 1000) * 7 % 1000 << '\n';
    }
    const std::string small = m_folder + "/small.txt";
    std::ofstream(small) << kScatter << "7 6\n8 8\n";
    // big.txt is named twice, so one file's results appear two times in the output.
    const std::vector<std::string> arguments{"--robust", "1", big, small, big};
    const ProgramRun plain = Execute(arguments);
    // Runs the same arguments with the build's no-threads library preloaded, which keeps the
    // program's threads from starting.
    const ProgramRun threadless = Execute(arguments, "", {"LD_PRELOAD=" VANTREL_NO_THREADS_LIBRARY});
    EXPECT_EQ(0, threadless.status);
    EXPECT_EQ(plain.status, threadless.status);
    EXPECT_EQ(plain.err, threadless.err);
    // Compared with == so that a mismatch does not print both outputs of more than 600 KB.
    EXPECT_TRUE(plain.out == threadless.out);
    // Shows the big files' results really were written and not cut short.
    EXPECT_GT(threadless.out.size(), 600000u);
#endif
}

// The JSON report is written as it is made: 200,000 points within an address space that the
// whole report as one object did not fit into.
TEST_F(VantrelFit, JsonReportIsStreamed) {
#ifdef VANTREL_ADDRESS_SANITIZER
    // The sanitizer's own reservations would not fit under the address-space limit set below.
    GTEST_SKIP() << "the sanitizers reserve more address space than the limit leaves";
#else
    constexpr int kPoints = 200000;
    const std::string input = m_folder + "/large.txt";
    {
        std::ofstream file(input);
        for (int i = 0; i < kPoints; ++i) file << i << ' ' << (i % 1000) * 7 % 1000 << '\n';
    }
    const std::string outPath = m_folder + "/out.json", errPath = m_folder + "/err";
    const pid_t child = fork();
    if (child == 0) {
        // 110 << 20 = 115,343,360 bytes (110 MiB), set on the child alone after the fork. The test
        // process keeps its own limit.
        constexpr rlim_t kLimit = rlim_t{110} << 20;
        const rlimit limit{kLimit, kLimit};
        setrlimit(RLIMIT_AS, &limit);
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(err, 2);
        execl(VANTREL_FIT_PROGRAM, VANTREL_FIT_PROGRAM, "--mode", "polynomial", "--format", "json",
              input.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A run that ran out of memory and was killed, rather than exiting, fails here with its signal
    // number.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(0, WEXITSTATUS(status)) << ReadFile(errPath);
    const nlohmann::json report = nlohmann::json::parse(ReadFile(outPath));
    ASSERT_EQ(static_cast<std::size_t>(kPoints), report["points"].size());
    // The last point is i = 199,999: x = 199999, y = (999 × 7) mod 1000 = 993.
    EXPECT_EQ(kPoints - 1.0, report["points"][kPoints - 1]["x"].get<double>());
    EXPECT_EQ(((kPoints - 1) % 1000) * 7 % 1000, report["points"][kPoints - 1]["y"].get<double>());
#endif
}

TEST_F(VantrelFit, AMillionPointsEndToEnd) {
    const std::string path = m_folder + "/million.csv";
    {
        std::ofstream file(path);
        // The CSV header names are not used; the default columns 1 and 2 are fitted.
        file << "t,v\n";
        // Points on y = 2x + 1 for x from 0 to 999,999.
        for (int i = 0; i < 1000000; ++i) file << i << ',' << 2 * i + 1 << '\n';
    }
    const ProgramRun run = Execute({"--mode", "polynomial", "--robust", "0", path});
    EXPECT_EQ(0, run.status);
    EXPECT_EQ("", run.err);
    // One output line per point. The header adds no line.
    EXPECT_EQ(1000000, std::count(run.out.begin(), run.out.end(), '\n'));
    EXPECT_EQ(0u, run.out.rfind("0.000000\t1.000000\t", 0));
    // The last point, found after a newline so a match inside another number is ruled out.
    EXPECT_NE(std::string::npos, run.out.find("\n999999.000000\t1999999.000000\t"));
}

// More points than memory holds, or than the fit's statistics leave room for: a message and
// status 1, never an uncaught exception.
TEST_F(VantrelFit, PointsBeyondMemoryAreRefusedWithAMessage) {
#ifdef VANTREL_ADDRESS_SANITIZER
    // The sanitizer's own reservations would not fit under the address-space limits set below.
    GTEST_SKIP() << "the sanitizers reserve more address space than the limit leaves";
#else
    const struct {
        const char* name;
        int lines;
        bool fromFile;  // named on the command line (else standard input)
        std::vector<std::string> options;
        unsigned megabytes;
        const char* message;
    } cases[] = {
        {"more points than memory", 12000000, false, {}, 200, strings::kNoMemoryForPoints},
        // 80 MB of points read within the limit; the statistics need more than twice that.
        {"no room for the statistics", 5000000, true, {"--stats"}, 280, strings::kNoMemoryForFit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string input = m_folder + "/many.txt";
        {
            std::ofstream file(input);
            // X repeats every 1000 lines and Y every 97.
            for (int i = 0; i < c.lines; ++i) file << i % 1000 << ' ' << i % 97 << '\n';
        }
        std::vector<std::string> arguments = c.options;
        if (c.fromFile) arguments.push_back(input);
        std::vector<char*> argv{const_cast<char*>(VANTREL_FIT_PROGRAM)};
        // `arguments` is a local, non-const copy, so data() already gives the char* that execv
        // needs.
        for (std::string& a : arguments) argv.push_back(a.data());
        argv.push_back(nullptr);
        const std::string errPath = m_folder + "/err";
        const pid_t child = fork();
        if (child == 0) {
            // megabytes << 20 turns MiB into bytes. Both the soft and hard limits are set, so the
            // program cannot raise them again.
            const rlimit limit{rlim_t{c.megabytes} << 20, rlim_t{c.megabytes} << 20};
            setrlimit(RLIMIT_AS, &limit);
            // The file is always standard input. Only the first case reads it from there, since
            // the second names it on the command line.
            const int in = open(input.c_str(), O_RDONLY);
            const int null = open("/dev/null", O_WRONLY);
            const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(in, 0);
            // Standard output goes nowhere; only the message on standard error and the status are
            // checked.
            dup2(null, 1);
            dup2(err, 2);
            execv(VANTREL_FIT_PROGRAM, argv.data());
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(1, WEXITSTATUS(status));
        // The message must be exactly the expected string, so an uncaught exception's text would
        // fail the test.
        EXPECT_EQ(std::string(c.message) + "\n", ReadFile(errPath));
    }
#endif
}

TEST_F(VantrelFit, OutputDirectorySavesEachFile) {
    const std::string dir = m_folder + "/results";
    fs::create_directory(dir);
    const std::string wide = m_folder + "/wide.data.csv";
    std::ofstream(wide) << "x,y\n1,3\n2,5\n";
    // The output name is the input's name with its last extension replaced by ".fit.txt": line.txt
    // gives line.fit.txt, wide.data.csv gives wide.data.fit.txt, and "-" gives stdin.fit.txt.
    const ProgramRun run =
        Execute(With(kPolynomialLine, {"--output-dir", dir, kData + "/line.txt", wide, "-"}), "1 3\n2 5\n");
    EXPECT_EQ(0, run.status);
    EXPECT_EQ("", run.out);
    EXPECT_EQ("", run.err);
    const std::string lineFit =
        "1.000000\t3.000000\t3.000000\r\n2.000000\t5.000000\t5.000000\r\n3.000000\t7.000000\t7.000000\r\n";
    const std::string twoFit = "1.000000\t3.000000\t3.000000\r\n2.000000\t5.000000\t5.000000\r\n";
    // Saved files get CRLF line endings, as with -o.
    EXPECT_EQ(lineFit, ReadFile(dir + "/line.fit.txt"));
    EXPECT_EQ(twoFit, ReadFile(dir + "/wide.data.fit.txt"));
    EXPECT_EQ(twoFit, ReadFile(dir + "/stdin.fit.txt"));

    // A folder that cannot take the files: each file says so.
    const ProgramRun refused =
        Execute(With(kPolynomialLine, {"--output-dir", dir + "/none", kData + "/line.txt"}));
    // The folder does not exist, so saving fails with status 1 and an open failure on standard
    // error.
    EXPECT_EQ(1, refused.status);
    EXPECT_NE(std::string::npos, refused.err.find("Couldn't open file")) << refused.err;
}

// An output that is one of the inputs (by its path, or as the same file under another name) is
// refused before anything is read or written; so is an empty --output-dir.
TEST_F(VantrelFit, OutputsThatAreInputsAreRefused) {
    const std::string dir = m_folder + "/o2";
    fs::create_directory(dir);
    // q.dat's output would be o2/q.fit.txt, which is the input q.fit.txt itself. alias.txt and
    // alias.png are hard links to that input.
    const std::string input = dir + "/q.fit.txt", other = m_folder + "/q.dat",
                      alias = m_folder + "/alias.txt", picture = m_folder + "/alias.png";
    std::ofstream(input) << kLine;
    std::ofstream(other) << kLine;
    // Hard links share the input's file, so the program must compare the files themselves and not
    // only their paths.
    ASSERT_EQ(0, link(input.c_str(), alias.c_str()));
    ASSERT_EQ(0, link(input.c_str(), picture.c_str()));
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::string refused;  // the output named in the message
    } cases[] = {
        {"--output-dir over an input", {"--output-dir", dir, input, other}, input},
        {"-o over the input", {"-o", input, input}, input},
        {"-o over a hard link of the input", {"-o", alias, input}, alias},
        {"--plot over a hard link of the input", {"--plot", picture, input}, picture},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = Execute(With(kPolynomialLine, c.arguments));
        EXPECT_EQ(2, run.status);
        EXPECT_EQ(vantrel::FormatMessage(strings::kFitOutputIsInput, c.refused.c_str()) + "\n", run.err);
        EXPECT_EQ("", run.out);
        // After each refusal the input still holds kLine unchanged.
        EXPECT_EQ(kLine, ReadFile(input));
    }
    // An empty folder name is a usage error (status 2) with the try-help line, and the input is
    // left as it was.
    const ProgramRun empty = Execute(With(kPolynomialLine, {"--output-dir", "", input}));
    EXPECT_EQ(2, empty.status);
    EXPECT_EQ(std::string(strings::kFitEmptyOutputDir) + "\n" + strings::kFitTryHelp + "\n", empty.err);
    EXPECT_EQ(kLine, ReadFile(input));
}

// "-o /dev/stdout" and its kin write to the descriptor the shell opened, as it stands: appended
// to where the shell appends, never a file put in its place.
TEST_F(VantrelFit, OutputToOwnDescriptorsIsWrittenAsItStands) {
    const std::string log = m_folder + "/log";
    // /dev/stdout, /dev/fd/1 and /proc/self/fd/1 each name descriptor 1, which the shell opened
    // for appending with >>.
    for (const std::string target : {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"}) {
        SCOPED_TRACE(target);
        // The log starts as "old\n" each round. If the program truncated or replaced the file,
        // "old" would be lost.
        std::ofstream(log) << "old\n";
        const std::string command = std::string(VANTREL_FIT_PROGRAM) + " --mode polynomial --robust 0 -o " +
                                    target + " " + kData + "/line.txt >> " + log;
        EXPECT_EQ(0, std::system(command.c_str()));
        // The CRLF results must follow the old line, as any -o output does.
        EXPECT_EQ("old\n" + kLineFitCrLf, ReadFile(log));
    }
}

// A read that fails names the input and the system's reason.
TEST_F(VantrelFit, ReadErrorsNameTheInput) {
    const struct {
        const char* name;
        std::string command;
        std::string message;
    } cases[] = {
        {"folder as standard input", " < /", "Couldn't read file\nstandard input: Is a directory\n"},
        {"closed standard input", " <&-", "Couldn't read file\nstandard input: Bad file descriptor\n"},
        {"/proc/self/mem", " /proc/self/mem", "Couldn't read file\n/proc/self/mem: Input/output error\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string errPath = m_folder + "/err";
        const std::string command =
            std::string(VANTREL_FIT_PROGRAM) + c.command + " 2> " + errPath + " > /dev/null";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(1, WEXITSTATUS(status));
        EXPECT_EQ(c.message, ReadFile(errPath));
    }
}

TEST_F(VantrelFit, StandardOutputThatCannotBeWritten) {
    // /dev/full takes nothing: the results are refused, not reported as written.
    const pid_t child = fork();
    if (child == 0) {
        // Every write to /dev/full fails with "No space left on device", so only the exit status
        // is checked here.
        const int full = open("/dev/full", O_WRONLY);
        const int null = open("/dev/null", O_RDONLY);
        const std::string data = kData + "/line.txt";
        dup2(full, 1);
        dup2(null, 2);
        // The program must notice the failed write and exit with 1, not 0.
        execl(VANTREL_FIT_PROGRAM, VANTREL_FIT_PROGRAM, "--mode", "polynomial", data.c_str(), nullptr);
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(1, WEXITSTATUS(status));
}

// 9999 noisy points whose degree-6 reweighting rounds never come back to earlier ones: with
// 2147483647 rounds the fit goes on until it is stopped.
std::string EndlessFitData() {
    // A fixed seed gives the same 9,999 points on every run.
    std::mt19937_64 rng(5);
    std::normal_distribution<double> noise(0.0, 1.0);
    std::string text;
    for (int i = 0; i < 9999; ++i)
        text += std::to_string(i * 0.01) + " " + std::to_string(std::sin(i * 0.01) + noise(rng)) + "\n";
    return text;
}
// 2147483647 is the largest round count the program accepts; 2147483648 is refused in
// RobustTooLarge.
const std::vector<std::string> kEndlessFit{"--mode", "polynomial", "--degree", "6", "--robust", "2147483647"};

// Starts the program with standard output to `out` and standard error to the file errPath.
pid_t Start(const std::vector<std::string>& arguments, int out, const std::string& errPath) {
    // Unlike Execute, it returns without waiting, so the caller can signal the child. Standard
    // input is /dev/null, and the caller closes its own copy of `out`.
    std::vector<char*> argv{const_cast<char*>(VANTREL_FIT_PROGRAM)};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int null = open("/dev/null", O_RDONLY);
        dup2(null, 0);
        dup2(out, 1);
        dup2(err, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return child;
}

// Whether the program catches SIGINT yet (bit 2 of SigCgt in /proc/PID/status): before that, the
// signal would end it before its own handling is in place.
bool CatchesInterrupt(pid_t pid) {
    // SigCgt is a hex mask in which bit n−1 marks signal n as caught. SIGINT is 2, so the bit is
    // 2: "SigCgt: 0000000000000002" gives true.
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) & (1ull << (SIGINT - 1))) != 0;
    // A process whose status file cannot be read, or has no SigCgt line, counts as not catching
    // it.
    return false;
}

// Ctrl+C during a fit: the fits stop, nothing goes to standard output or into the output file,
// nothing is said, and the status is 130; with several files every fit stops.
TEST_F(VantrelFit, InterruptStopsTheFitAndWritesNothing) {
    const std::string data = m_folder + "/endless.txt", other = m_folder + "/endless2.txt";
    std::ofstream(data) << EndlessFitData();
    std::ofstream(other) << EndlessFitData();
    const std::string saved = m_folder + "/result.txt";
    const struct {
        const char* name;
        std::vector<std::string> arguments;
    } cases[] = {
        {"standard output", With(kEndlessFit, {data})},
        {"output file", With(kEndlessFit, {"-o", saved, data})},
        {"several files", With(kEndlessFit, {data, other})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string outPath = m_folder + "/stdout", errPath = m_folder + "/stderr";
        // Opened in the parent and inherited by the child. The parent's copy is closed right after
        // the start.
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const pid_t child = Start(c.arguments, out, errPath);
        close(out);
        while (!CatchesInterrupt(child)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Into the fit, most likely; before it the answer is the same.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // One SIGINT, as Ctrl+C sends it.
        kill(child, SIGINT);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        // 130 = 128 + SIGINT's number 2, the status the program chooses when interrupted.
        EXPECT_EQ(130, WEXITSTATUS(status));
        EXPECT_EQ("", ReadFile(outPath));
        EXPECT_EQ("", ReadFile(errPath));
        // The file named by -o is never made, so no part of the results is left behind.
        EXPECT_FALSE(fs::exists(saved));
    }
}

// A reader of standard output that has gone away: the write error is reported like any other.
TEST_F(VantrelFit, StandardOutputWhoseReaderHasGone) {
    int pipeEnds[2];
    ASSERT_EQ(0, pipe(pipeEnds));
    // The read end is closed before the program starts, so its first write to standard output
    // fails with EPIPE.
    close(pipeEnds[0]);
    const std::string errPath = m_folder + "/stderr";
    const pid_t child = Start(With(kPolynomialLine, {kData + "/line.txt"}), pipeEnds[1], errPath);
    // Only the child's copy of the write end remains open.
    close(pipeEnds[1]);
    int status = 0;
    waitpid(child, &status, 0);
    // Exiting normally, rather than being killed by SIGPIPE, shows the failure came back as a
    // write error.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(1, WEXITSTATUS(status));
    EXPECT_EQ("Couldn't write file\nstandard output: Broken pipe\n", ReadFile(errPath));
}

}  // namespace

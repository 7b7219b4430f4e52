/*
 * Tests the reader that turns text from a string, a stdio stream or a file path into X and Y point
 * columns, header column names and user messages. One parameterized test runs every row of the
 * ReaderCase table through ReadDataText, checking the status, the message texts in order, the
 * points and the names. It then writes the same content to a temporary stream and requires
 * ReadDataStream to agree. Tests on the TempFolder fixture get a fresh folder each and drive
 * LoadDataFile through special files, refusals that name the file, point limits and fixture data.
 * Further tests cover column choice through ReadRules::chooseColumns, column labels and reading
 * under a decimal-comma C locale.
 */
#include "core/io/DataFileReader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/io/FileMessage.h"
#include "core/text/MessageFormat.h"
#include "core/text/Strings.h"
#include "support/TestUtil.h"

namespace vantrel {
namespace {

using test::NumberedLines;
using test::Texts;

// One table row: the text given to the reader and what it must produce. x and y are compared only
// when the read succeeds and x is non-empty, so a Loaded row with empty x leaves its points
// unchecked (TenThousandLines). columnNames defaults to empty and is checked only on success.
struct ReaderCase {
    const char* name;
    std::string content;
    LoadStatus status;
    std::vector<double> x;
    std::vector<double> y;
    std::vector<std::string> messages;
    std::vector<std::string> columnNames = {};
};

// Compares element by element so that an expected NaN matches any NaN, which a plain EXPECT_EQ on
// doubles would reject. A size mismatch stops the helper before any indexing.
void ExpectSameValues(const std::vector<double>& expected, const std::vector<double>& actual) {
    ASSERT_EQ(expected.size(), actual.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (std::isnan(expected[i])) {
            EXPECT_TRUE(std::isnan(actual[i])) << "index " << i;
        } else {
            // Exact equality: the reader must give the very double that the table's literal gives.
            EXPECT_EQ(expected[i], actual[i]) << "index " << i;
        }
    }
}

// "1 2" is 3 characters, then 9995 spaces and the line feed make 9999; the longer line has 10001,
// so lines on both sides of ten thousand characters must load.
const std::string kDataLinePadded = "1 2" + std::string(9995, ' ') + "\n";  // 9999 characters
const std::string kDataLineLonger = "1 2" + std::string(9997, ' ') + "\n";  // 10001 characters
// A long header line stays one line, however long: the numbers at its end are not data.
const std::string kLongHeader = "h" + std::string(9998, ' ') + "1 2\n3 4\n";
const std::string kLineTooLong = "1 2\n3 " + std::string(kMaxLineLength, '4') + "\n";

// Expected message for a line whose count of numbers differs from the 2 of the first data line; a
// count of one takes the singular wording.
std::string Ragged(int line, int numbers) {
    return numbers == 1 ? FormatMessage(strings::kLineHoldsOneNumber, line, 2)
                        : FormatMessage(strings::kLineHoldsNumbers, line, numbers, 2);
}
// Line and column are both counted from 1, as in NotANumber(4, 2) for "3 x" on the fourth line.
std::string NotANumber(int line, int column) {
    return FormatMessage(strings::kLineColumnNotNumber, line, column);
}
std::string NotFinite(int line) { return FormatMessage(strings::kLineNotFinite, line); }
// Every refusal for want of two columns shares this first line, with a second line saying what was
// found.
std::string NeedTwo(const std::string& found) {
    return std::string(strings::kNeedTwoDimensions) + "\n" + found;
}
// Wordings for text read without a file name; the file tests build the same sentences with the
// path in place of "standard input".
std::string NoDataLine() { return NeedTwo("No line of standard input holds two numbers."); }
std::string NoText() { return NeedTwo("There is no text in standard input."); }

// Row names become test names, so each must be unique and a valid identifier.
// SortHintOnceInFileOrder expects one hint although x falls twice (3 to 2, 2 to 0), and the points
// keep file order; HintThenError keeps the hint before the error even when the read fails.
// ExtraColumnsRagged expects the count 3 taken from its first data line, and the decimal-comma
// rows show the separator deciding whether a comma splits fields or marks decimals.
const ReaderCase kReaderCases[] = {
    {"HeaderSkipped", "x y\n1 2\n3 4\n", LoadStatus::Loaded, {1, 3}, {2, 4}, {}, {"x", "y"}},
    {"SinglePointWithoutLineFeed", "1 2", LoadStatus::Loaded, {1}, {2}, {}},
    {"CrLfLines", "1 2\r\n3 4\r\n", LoadStatus::Loaded, {1, 3}, {2, 4}, {}},
    {"ByteOrderMarkSkipped",
     "\xEF\xBB\xBF"
     "1 2\n3 4\n",
     LoadStatus::Loaded,
     {1, 3},
     {2, 4},
     {}},
    {"ByteOrderMarkBeforeHeader", "\xEF\xBB\xBFx y\n1 2\n", LoadStatus::Loaded, {1}, {2}, {}, {"x", "y"}},
    // Blank lines are skipped wherever they stand; the line numbers still count them.
    {"BlankLineBeforeData", "\n1 2\n", LoadStatus::Loaded, {1}, {2}, {}},
    {"BlankLinesAmongHeaders", "run 4\n\n \t\nx y\n\n1 2\n", LoadStatus::Loaded, {1}, {2}, {}, {"x", "y"}},
    {"BlankLineBetweenBlocks",
     "1 2\n3 4\n\n5 6\n \r\n7 8\n",
     LoadStatus::Loaded,
     {1, 3, 5, 7},
     {2, 4, 6, 8},
     {}},
    {"BlankLinesCountInLineNumbers", "1 2\n\n\n3 x\n", LoadStatus::Failed, {}, {}, {NotANumber(4, 2)}},
    {"OnlyBlankLines", "\n \n\t\r\n", LoadStatus::Failed, {}, {}, {NoText()}},
    {"TrailingBlankLinesIgnored", "1 2\n3 4\n\n \t\r\n\n", LoadStatus::Loaded, {1, 3}, {2, 4}, {}},
    // A refusal for want of two columns says below it what was found.
    {"OneColumnFirst",
     "x\n\n1\n2\n",
     LoadStatus::Failed,
     {},
     {},
     {NeedTwo("Line 3 holds 1 number; at least 2 are needed.")}},
    {"OnlyHeaders", "x\ny\n", LoadStatus::Failed, {}, {}, {NoDataLine()}},
    {"Empty", "", LoadStatus::Failed, {}, {}, {NoText()}},
    {"OnlyCommas", ",,\n", LoadStatus::Failed, {}, {}, {NoDataLine()}},
    // Each line is read on its own and holds the columns of the first data line.
    {"ThreeNumbersLater", "0 1\n1 2 3\n4 5\n6 7\n", LoadStatus::Failed, {}, {}, {Ragged(2, 3)}},
    {"OneNumberLater", "x y\n0 1\n1\n", LoadStatus::Failed, {}, {}, {Ragged(3, 1)}},
    {"WordAfterData", "1 2\nend\n", LoadStatus::Failed, {}, {}, {NotANumber(2, 1)}},
    {"WordInSecondColumn", "x y\n1 2\n3 x\n", LoadStatus::Failed, {}, {}, {NotANumber(3, 2)}},
    {"SortHintOnceInFileOrder",
     "1 0\n3 0\n2 0\n0 0\n",
     LoadStatus::Loaded,
     {1, 3, 2, 0},
     {0, 0, 0, 0},
     {strings::kSortHint}},
    {"EqualNeighboursNoHint", "1 0\n1 5\n", LoadStatus::Loaded, {1, 1}, {0, 5}, {}},
    {"HintThenError", "3 0\n1 0\nword\n", LoadStatus::Failed, {}, {}, {strings::kSortHint, NotANumber(3, 1)}},
    // "%lf" semantics of the C library, each field taken whole.
    {"HexAndBareExponent", "1 2\n0x1p3 1e\n", LoadStatus::Loaded, {1, 8}, {2, 1}, {}},
    {"SignAndExponentOnly", "1 2\n3 1e+\n", LoadStatus::Loaded, {1, 3}, {2, 1}, {}},
    {"PlusSignAndPoints", "+.25 -.5\n+1. 1E2\n", LoadStatus::Loaded, {0.25, 1}, {-0.5, 100}, {}},
    {"HexPrefixAlone", "1 2\n3 0x\n", LoadStatus::Failed, {}, {}, {NotANumber(2, 2)}},
    {"NanWithParenthesis", "1 2\n3 nan(1)\n4 5\n", LoadStatus::Failed, {}, {}, {NotANumber(2, 2)}},
    {"MinusInsideField", "1-2 3\n4 5\n", LoadStatus::Failed, {}, {}, {NotANumber(1, 1)}},
    {"LettersEOnly", "e e\n1 2\n", LoadStatus::Failed, {}, {}, {NotANumber(1, 1)}},
    // Values that are not finite numbers are refused, on the first data line too.
    {"NanLater", "1 2\n3 nan\n", LoadStatus::Failed, {}, {}, {NotFinite(2)}},
    {"InfinityFirst", "x y\ninf 1\n2 3\n", LoadStatus::Failed, {}, {}, {NotFinite(2)}},
    {"MinusInfinity", "1 2\n4 -inf\n", LoadStatus::Failed, {}, {}, {NotFinite(2)}},
    {"BeyondTheDoubleRange", "1 2\n1e309 3\n", LoadStatus::Failed, {}, {}, {NotFinite(2)}},
    {"TinyRoundsToZero", "1 1e-400\n2 3\n", LoadStatus::Loaded, {1, 2}, {0, 3}, {}},
    // A long line is one line.
    {"LongLine", kDataLinePadded, LoadStatus::Loaded, {1}, {2}, {}},
    {"LongerLine", kDataLineLonger, LoadStatus::Loaded, {1}, {2}, {}},
    {"LongHeader", kLongHeader, LoadStatus::Loaded, {3}, {4}, {}, {"h", "1", "2"}},
    {"LineTooLong",
     kLineTooLong,
     LoadStatus::Failed,
     {},
     {},
     {FormatMessage(strings::kLineTooLong, 2, kMaxLineLength)}},
    {"TenThousandLines", NumberedLines(10000), LoadStatus::Loaded, {}, {}, {}},
    // Separators, detected from the first data line.
    {"Comma", "x,y\n1,2\n3.5, 4\n", LoadStatus::Loaded, {1, 3.5}, {2, 4}, {}, {"x", "y"}},
    {"SemicolonDecimalComma",
     "a;b\n1,5;2\n2,25;-4,5\n",
     LoadStatus::Loaded,
     {1.5, 2.25},
     {2, -4.5},
     {},
     {"a", "b"}},
    {"TabDecimalComma",
     "t\tv\r\n0\t1,5\r\n0,5\t2\r\n",
     LoadStatus::Loaded,
     {0, 0.5},
     {1.5, 2},
     {},
     {"t", "v"}},
    {"TabHeaderNamesWithSpaces",
     "Temperature (K)\tResistance (Ohm)\n1\t2\n",
     LoadStatus::Loaded,
     {1},
     {2},
     {},
     {"Temperature (K)", "Resistance (Ohm)"}},
    {"CommaInWhiteSpaceFileIsNotANumber", "1 2\n3,5 4\n", LoadStatus::Failed, {}, {}, {NotANumber(2, 1)}},
    {"DecimalCommaWithCommaSeparatorSplits", "1,2\n3,5,4\n", LoadStatus::Failed, {}, {}, {Ragged(2, 3)}},
    {"QuotedFields",
     "\"x\",\"y \"\"v\"\"\"\n\"1,5\",\"2\"\n3,\"4\"\n",
     LoadStatus::Loaded,
     {1.5, 3},
     {2, 4},
     {},
     {"x", "y \"v\""}},
    {"QuoteLeftOpen", "1,2\n\"3,4\n", LoadStatus::Failed, {}, {}, {NotANumber(2, 1)}},
    {"TextAfterClosingQuote", "1,2\n\"3\"x,4\n", LoadStatus::Failed, {}, {}, {NotANumber(2, 1)}},
    {"EmptyField", "1,2\n3,\n", LoadStatus::Failed, {}, {}, {NotANumber(2, 2)}},
    // More columns: X and Y are columns 1 and 2 unless chosen otherwise; the others are counted.
    {"ExtraColumns", "t x y\n1 2 3\n4 5 6\n", LoadStatus::Loaded, {1, 4}, {2, 5}, {}, {"t", "x", "y"}},
    // A first column without a name holds row names (R's write.csv): the next two are read.
    {"RowNamesSkipped",
     "\"\",\"speed\",\"dist\"\n\"1\",4,2\n\"2\",4,10\n\"3\",7,4\n",
     LoadStatus::Loaded,
     {4, 4, 7},
     {2, 10, 4},
     {},
     {"", "speed", "dist"}},
    {"UnnamedColumnOfTwoIsRead", "\"\",\"v\"\n1,2\n", LoadStatus::Loaded, {1}, {2}, {}, {"", "v"}},
    // A published reference file: a long text header with blank lines, then Y and X columns.
    {"ReferenceLayout",
     "Dataset Name:  Norris\n\nProcedure:     Linear Least Squares Regression\n\n"
     "Model:         Linear Class\n               2 Parameters (B0,B1)\n\n"
     "               y = B0 + B1*x + e\n\nData:       y          x\n"
     "           0.1        0.2\n         338.8      337.4\n\n",
     LoadStatus::Loaded,
     {0.1, 338.8},
     {0.2, 337.4},
     {},
     {"Data:", "y", "x"}},
    {"ExtraColumnsRagged",
     "1;2;3\n4;5\n",
     LoadStatus::Failed,
     {},
     {},
     {FormatMessage(strings::kLineHoldsNumbers, 2, 2, 3)}},
    {"LastHeaderLineNamesColumns", "run 4\nx y\n1 2\n", LoadStatus::Loaded, {1}, {2}, {}, {"x", "y"}},
    // A carriage return on its own ends a line (old Mac files, some instruments), mixed or not.
    {"CarriageReturnLineEnds", "1 2\r2 4\r3 5\r4 4\r", LoadStatus::Loaded, {1, 2, 3, 4}, {2, 4, 5, 4}, {}},
    {"MixedLineEnds", "x y\r\n1 2\r3 4\n5 6\r\n", LoadStatus::Loaded, {1, 3, 5}, {2, 4, 6}, {}, {"x", "y"}},
    {"CarriageReturnLineNumbers", "1 2\r3 4 5\r", LoadStatus::Failed, {}, {}, {Ragged(2, 3)}},
};

// Googletest calls this to show a parameter in its output; printing only the name keeps contents
// of ten thousand characters out of the log.
void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }

class ReaderCases : public testing::TestWithParam<ReaderCase> {};

TEST_P(ReaderCases, GivesPointsAndMessagesInOrder) {
    const ReaderCase& c = GetParam();
    // Default ReadRules: X and Y from the first two columns, no chooser.
    const LoadOutcome outcome = ReadDataText(c.content);
    EXPECT_EQ(c.status, outcome.status);
    EXPECT_EQ(c.messages, Texts(outcome.messages));
    // No message about content carries the warning icon; refusals to open a file, tested below,
    // do.
    for (const UserMessage& message : outcome.messages) EXPECT_FALSE(message.warningIcon);
    // A failed read must leave no partial points behind.
    if (c.status != LoadStatus::Loaded) {
        EXPECT_TRUE(outcome.x.empty());
        EXPECT_TRUE(outcome.y.empty());
    } else if (!c.x.empty()) {
        ExpectSameValues(c.x, outcome.x);
        ExpectSameValues(c.y, outcome.y);
    }
    // Failing rows leave columnNames empty in the table, so names are only compared on success.
    if (c.status == LoadStatus::Loaded) {
        EXPECT_EQ(c.columnNames, outcome.columnNames);
    }

    // The same text read as a stream gives the same outcome.
    std::FILE* stream = std::tmpfile();
    // tmpfile can fail where no temporary storage is available; the assertion stops the test
    // before a null stream is written.
    ASSERT_NE(nullptr, stream);
    std::fwrite(c.content.data(), 1, c.content.size(), stream);
    // Without rewinding, the reader would start at the end that fwrite left and see no text.
    std::rewind(stream);
    const LoadOutcome streamed = ReadDataStream(stream);
    std::fclose(stream);
    // Whole vectors are compared exactly here; column names are not compared for the stream.
    EXPECT_EQ(outcome.status, streamed.status);
    EXPECT_EQ(outcome.x, streamed.x);
    EXPECT_EQ(outcome.y, streamed.y);
    EXPECT_EQ(Texts(outcome.messages), Texts(streamed.messages));
}

// The lambda names each instance after its row, so a failure shows the case name.
INSTANTIATE_TEST_SUITE_P(Reader, ReaderCases, testing::ValuesIn(kReaderCases),
                         [](const testing::TestParamInfo<ReaderCase>& info) { return info.param.name; });

// From these checks the numbered lines run from 1 with y equal to x at the end: the last point is
// 9999, 9999.
TEST(Reader, NineThousandNineHundredNinetyNineLinesAllRead) {
    const LoadOutcome outcome = ReadDataText(NumberedLines(9999));
    ASSERT_EQ(9999u, outcome.x.size());
    EXPECT_EQ(1.0, outcome.x.front());
    EXPECT_EQ(9999.0, outcome.x.back());
    EXPECT_EQ(9999.0, outcome.y.back());
}

class TempFolder : public testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable array
        // rather than a string literal.
        char pattern[] = "/tmp/vantrel-reader-XXXXXX";
        // mkdtemp returns null on failure; the assertion in SetUp stops the test before m_folder
        // is used.
        ASSERT_NE(nullptr, mkdtemp(pattern));
        m_folder = pattern;
    }
    // Removes the folder with everything the test left in it, such as the FIFO.
    void TearDown() override { std::filesystem::remove_all(m_folder); }
    std::string Path(const char* name) const { return m_folder + "/" + name; }
    std::string m_folder;
};

using LoadFile = TempFolder;

TEST_F(LoadFile, ReadsFixtureFiles) {
    // VANTREL_TEST_DATA must be a string literal, since it is joined to the file name by literal
    // concatenation.
    const LoadOutcome header = LoadDataFile(VANTREL_TEST_DATA "/header.txt");
    ASSERT_EQ(LoadStatus::Loaded, header.status);
    EXPECT_EQ((std::vector<double>{1, 2, 3}), header.x);
    EXPECT_EQ((std::vector<double>{2.5, 4.5, 6.5}), header.y);

    const LoadOutcome bom = LoadDataFile(VANTREL_TEST_DATA "/bom-crlf.txt");
    ASSERT_EQ(LoadStatus::Loaded, bom.status);
    EXPECT_EQ((std::vector<double>{0, 1}), bom.x);
    EXPECT_EQ((std::vector<double>{10, 11}), bom.y);
}

// Each source fails before any content is read, so the status is Unchanged rather than Failed,
// with exactly one message that carries the warning icon and names the path and the system's
// reason. A FIFO and the null device both give "Not a regular file"; a directory gets its own
// reason.
TEST_F(LoadFile, RefusesWhatIsNotARegularFileNamingFileAndReason) {
    const std::string fifo = Path("pipe");
    // Mode 0600 gives the owner read and write only; the FIFO is opened by nobody else, so reading
    // it must be refused before it could block.
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {fifo, "Not a regular file"},
        {m_folder, "Is a directory"},
        {"/dev/null", "Not a regular file"},
        {Path("missing.txt"), "No such file or directory"},
    };
    for (const auto& c : cases) {
        const LoadOutcome outcome = LoadDataFile(c.path);
        EXPECT_EQ(LoadStatus::Unchanged, outcome.status) << c.path;
        ASSERT_EQ(1u, outcome.messages.size()) << c.path;
        EXPECT_EQ((UserMessage{"Couldn't open file\n" + c.path + ": " + c.reason, true}),
                  outcome.messages[0]);
    }
}

// A refusal of a file's contents names the file on its second line.
TEST_F(LoadFile, RefusalsNameTheFile) {
    // Each case pairs content with a function building the expected message from the path;
    // captureless lambdas convert to the function pointer.
    const struct {
        const char* content;
        std::string (*message)(const std::string& path);
    } cases[] = {
        {"", [](const std::string& p) { return NeedTwo("There is no text in " + p + "."); }},
        {"hello world\n",
         [](const std::string& p) { return NeedTwo("No line of " + p + " holds two numbers."); }},
        {"1 2\n\n3 4 5\n", [](const std::string& p) { return Ragged(3, 3) + "\n" + p + ", line 3"; }},
        {"1 2\n3 x\n", [](const std::string& p) { return NotANumber(2, 2) + "\n" + p + ", line 2"; }},
    };
    const std::string path = Path("data.txt");
    for (const auto& c : cases) {
        // Binary mode writes the line feeds as given; the temporary stream is closed, and so
        // flushed, at the end of the statement, before LoadDataFile opens the path.
        std::ofstream(path, std::ios::binary) << c.content;
        // An error on a line gains a second line "path, line N", while a refusal for want of two
        // columns puts the path where the text form says "standard input".
        EXPECT_EQ(std::vector<std::string>{c.message(path)}, Texts(LoadDataFile(path).messages)) << c.content;
    }
}

// A reference data file as it is published: a header of many lines with blank lines among them,
// then the points, Y before X.
TEST_F(LoadFile, ReadsPublishedReferenceFile) {
    const LoadOutcome norris = LoadDataFile(VANTREL_TEST_DATA "/norris.dat");
    // When loading fails, the first message is printed with the failure.
    ASSERT_EQ(LoadStatus::Loaded, norris.status) << Texts(norris.messages)[0];
    // The reference file holds 36 points; x[0] and y[35] pin its first and last rows.
    ASSERT_EQ(36u, norris.x.size());
    EXPECT_EQ((std::vector<std::string>{"y", "x"}), norris.columnNames);
    EXPECT_EQ(0.1, norris.x[0]);
    EXPECT_EQ(0.5, norris.y[35]);
}

// A read that fails is the system's doing: the source and the system's reason, not a fault in the data.
TEST_F(LoadFile, ReadErrorsNameTheSourceAndReason) {
    // A folder opened as a stream (as "< folder" gives standard input) cannot be read.
    std::FILE* folder = std::fopen(".", "r");
    ASSERT_NE(nullptr, folder);
    // A stream carries no name, so the failure is reported against the standard input name with
    // the EISDIR reason.
    const LoadOutcome fromFolder = ReadDataStream(folder);
    std::fclose(folder);
    // Failed rather than Unchanged: the source opened, and the failure came while reading.
    EXPECT_EQ(LoadStatus::Failed, fromFolder.status);
    EXPECT_EQ(
        std::vector<std::string>{FileMessage(strings::kCouldntReadFile, strings::kStandardInputName, EISDIR)},
        Texts(fromFolder.messages));
    // A regular file of the system that refuses to be read from its start.
    const LoadOutcome memory = LoadDataFile("/proc/self/mem");
    EXPECT_EQ(LoadStatus::Failed, memory.status);
    EXPECT_EQ(std::vector<std::string>{FileMessage(strings::kCouldntReadFile, "/proc/self/mem", EIO)},
              Texts(memory.messages));
}

TEST_F(LoadFile, PointLimitFromDisk) {
    const std::string path = Path("many.txt");
    // A header line and then 9999 points, exactly the limit set below.
    std::ofstream(path) << "x y\n" << NumberedLines(9999);
    ReadRules small;
    // A small limit tests the refusal without writing a million lines.
    small.maxPoints = 9999;
    EXPECT_EQ(9999u, LoadDataFile(path, small).x.size());
    // Appending one more point makes 10000, one past the limit; the refusal carries the limit, not
    // the count found.
    std::ofstream(path, std::ios::app) << "10000 10000";
    const std::string refusal = "At the moment this program cannot handle more that 9999 data points";
    // The refusal is the only message; no points are kept.
    EXPECT_EQ(std::vector<std::string>{refusal}, Texts(LoadDataFile(path, small).messages));
}

TEST_F(LoadFile, AMillionPointsInTheWindowAndNotOneMore) {
    const std::string path = Path("million.txt");
    // Two blank lines after the last point must be skipped, not counted against the limit.
    std::ofstream(path) << "x y\n" << NumberedLines(kMaxWindowPoints) << "\n\n";
    const LoadOutcome million = LoadDataFile(path);
    ASSERT_EQ(LoadStatus::Loaded, million.status);
    // This test expects kMaxWindowPoints to be 1000000.
    ASSERT_EQ(1000000u, million.x.size());
    EXPECT_EQ(1000000.0, million.y.back());
    // Opening without append truncates, so the file is rewritten with one point past the limit.
    std::ofstream(path) << "x y\n" << NumberedLines(kMaxWindowPoints) << "1000001 1\n";
    EXPECT_EQ(
        std::vector<std::string>{"At the moment this program cannot handle more that 1000000 data points"},
        Texts(LoadDataFile(path).messages));
}

// X and Y are the columns the chooser names, once the table's shape is known.
TEST(ReaderColumns, ChooserSeesShapeAndPicksColumns) {
    // A '#' line, a header with one quoted name, semicolon separators and decimal commas: the
    // shape must come out as three named columns.
    const std::string text = "# run 3\ntime;\"temp\";volt\n0;1,5;7\n1;2,5;8\n";
    std::vector<TableShape> seen;
    // Builds a chooser that answers with a fixed ColumnChoice and records every shape it is shown.
    const auto chooser = [&seen](ColumnChoice choice) {
        return [&seen, choice](const TableShape& shape) {
            seen.push_back(shape);
            return ColumnAnswer{choice, ""};
        };
    };
    ReadRules rules;
    // Indices count from 0: X from column 2 ("volt") and Y from column 1 ("temp"), swapping the
    // file's order.
    rules.chooseColumns = chooser({2, 1});
    const LoadOutcome outcome = ReadDataText(text, rules);
    ASSERT_EQ(LoadStatus::Loaded, outcome.status);
    EXPECT_EQ((std::vector<double>{7, 8}), outcome.x);
    EXPECT_EQ((std::vector<double>{1.5, 2.5}), outcome.y);
    EXPECT_EQ(2, outcome.xColumn);
    EXPECT_EQ(1, outcome.yColumn);
    // The chooser is asked once per read, after the shape is known.
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ(3, seen[0].columns);
    EXPECT_EQ((std::vector<std::string>{"time", "temp", "volt"}), seen[0].names);
    EXPECT_EQ("volt", ColumnLabel(seen[0], 2));

    // The same column twice is a choice too.
    rules.chooseColumns = chooser({0, 0});
    // Column 0 holds 0 and 1, so Y gets them; X gets the same values.
    EXPECT_EQ((std::vector<double>{0, 1}), ReadDataText(text, rules).y);

    // Cancelled: nothing changes, nothing said.
    rules.chooseColumns = [](const TableShape&) { return ColumnAnswer{}; };
    const LoadOutcome cancelled = ReadDataText(text, rules);
    EXPECT_EQ(LoadStatus::Unchanged, cancelled.status);
    EXPECT_TRUE(cancelled.messages.empty());
    EXPECT_TRUE(cancelled.x.empty());

    // Refused (the batch program's --columns naming no column): the message.
    rules.chooseColumns = [](const TableShape&) { return ColumnAnswer{std::nullopt, "no such column"}; };
    const LoadOutcome refused = ReadDataText(text, rules);
    EXPECT_EQ(LoadStatus::Failed, refused.status);
    EXPECT_EQ(std::vector<std::string>{"no such column"}, Texts(refused.messages));

    // A column outside the table is never read.
    rules.chooseColumns = chooser({0, 3});
    EXPECT_EQ(LoadStatus::Failed, ReadDataText(text, rules).status);
}

TEST(ReaderColumns, LabelsWithoutHeaderNames) {
    // Three columns but two names, the second empty: a missing or empty name falls back to "column
    // N", with N counted from 1.
    const TableShape shape{3, {"x", ""}};
    EXPECT_EQ("x", ColumnLabel(shape, 0));
    EXPECT_EQ("column 2", ColumnLabel(shape, 1));
    EXPECT_EQ("column 3", ColumnLabel(shape, 2));
}

// Reading must keep to the C conventions in a decimal-comma locale.
TEST(ReaderLocale, DecimalCommaLocaleStillReadsPoints) {
    // The name is copied into a std::string because the next setlocale call may overwrite the
    // buffer it points to.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "de_DE.UTF-8 locale not installed";
    const LoadOutcome outcome = ReadDataText("1.5 2.25\n+3.5 0x1p-1\n");
    // With semicolons the comma in "1,5" is a decimal mark, while "2.25" on the same line still
    // reads with a point.
    const LoadOutcome semicolons = ReadDataText("1,5;2.25\n");
    // Restored before any assertion, so a failing ASSERT cannot leave the changed locale to later
    // tests.
    std::setlocale(LC_ALL, previous.c_str());
    // In that locale "1.5" would read as 1; here the point is the decimal mark, and a decimal comma
    // is read only where the separator allows it.
    ASSERT_EQ(LoadStatus::Loaded, outcome.status);
    EXPECT_EQ((std::vector<double>{1.5, 3.5}), outcome.x);
    EXPECT_EQ((std::vector<double>{2.25, 0.5}), outcome.y);
    EXPECT_EQ((std::vector<double>{1.5}), semicolons.x);
    EXPECT_EQ((std::vector<double>{2.25}), semicolons.y);
}

}  // namespace
}  // namespace vantrel

/*
 * Table-driven tests give ParsePaste a clipboard status and a pasted text, then check the status,
 * the points and the message texts in order. Each row of the table becomes one named test
 * instance. A second test reads the same texts through ReadDataText and ParsePaste and needs the
 * same points from both. A third test sets a decimal-comma C locale and checks that numbers with a
 * decimal point still read as before.
 */
#include "core/io/PasteParser.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "core/io/DataFileReader.h"
#include "core/text/Strings.h"
#include "support/SameBits.h"
#include "support/TestUtil.h"

namespace vantrel {
namespace {

using test::Texts;

// Builds the expected message for a paste with no usable first data line: the need-two-dimensions
// text, a line feed, then the specific finding. For example, NeedTwo("x") is kNeedTwoDimensions
// followed by "\nx".
std::string NeedTwo(const std::string& found) {
    return std::string(strings::kNeedTwoDimensions) + "\n" + found;
}

// One row of the table: the clipboard status and text go in, and the expected status, points and
// message texts come out. An empty x on a Loaded row means the points are not compared.
struct PasteCase {
    const char* name;
    ClipboardStatus clipboard;
    std::string text;
    LoadStatus status;
    std::vector<double> x;
    std::vector<double> y;
    std::vector<std::string> messages;
};

// Gives n lines of the form "i\t1\n", with i counting from 0; Pairs(2) is "0\t1\n1\t1\n". The rows
// with 9999 and 10000 lines use it, and both expect Loaded with no messages.
std::string Pairs(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += std::to_string(i) + "\t1\n";
    return text;
}

// Rows for the non-TextOk statuses still carry a text, so those rows check that the text is
// ignored or the paste refused.
const PasteCase kPasteCases[] = {
    {"ThreePairs", ClipboardStatus::TextOk, "1 2\n3 4\n5 6", LoadStatus::Loaded, {1, 3, 5}, {2, 4, 6}, {}},
    {"TrailingBlankLine",
     ClipboardStatus::TextOk,
     "1 2\r\n3 4\r\n5 6\r\n\r\n",
     LoadStatus::Loaded,
     {1, 3, 5},
     {2, 4, 6},
     {}},
    {"HeaderAndBlankSkipped",
     ClipboardStatus::TextOk,
     "x y\n\n1 2\n3 4",
     LoadStatus::Loaded,
     {1, 3},
     {2, 4},
     {}},
    {"BlankLinesInsideSkipped",
     ClipboardStatus::TextOk,
     "1 2\n\n3 4\n \n5 6\n",
     LoadStatus::Loaded,
     {1, 3, 5},
     {2, 4, 6},
     {}},
    // Each line is read on its own: the body is no longer one stream of numbers.
    {"OneNumberOnALine",
     ClipboardStatus::TextOk,
     "1 2\n3\n\n4 5\n6",
     LoadStatus::Failed,
     {},
     {},
     {"Line 2 holds 1 number; every line needs 2."}},
    {"ByteOrderMark",
     ClipboardStatus::TextOk,
     "\xEF\xBB\xBF"
     "1 2\n3 4",
     LoadStatus::Loaded,
     {1, 3},
     {2, 4},
     {}},
    {"NulEndsText",
     ClipboardStatus::TextOk,
     std::string("1 2\n3 4\0 junk", 13),
     LoadStatus::Loaded,
     {1, 3},
     {2, 4},
     {}},
    {"NulInAnotherColumnEndsText",
     ClipboardStatus::TextOk,
     std::string("1 2 3\n4 5 6\0\n8 9 10\n", 20),
     LoadStatus::Loaded,
     {1, 4},
     {2, 5},
     {}},
    // Numbers are whole fields at double precision, as in a file.
    {"DoublePrecision",
     ClipboardStatus::TextOk,
     "0.1 16777217\n1700000010 9007199254740993",
     LoadStatus::Loaded,
     {0.1, 1700000010.0},
     {16777217.0, 9007199254740992.0},
     {}},
    {"FieldIsOneNumber",
     ClipboardStatus::TextOk,
     "1-2 3\n4 5",
     LoadStatus::Failed,
     {},
     {},
     {"Line 1: column 1 is not a number."}},
    {"SortHintOnce",
     ClipboardStatus::TextOk,
     "3 1\n1 2\n0 1",
     LoadStatus::Loaded,
     {3, 1, 0},
     {1, 2, 1},
     {strings::kSortHint}},
    {"Empty",
     ClipboardStatus::TextOk,
     "",
     LoadStatus::Failed,
     {},
     {},
     {NeedTwo(strings::kFoundNoPastedText)}},
    {"OnlyWords",
     ClipboardStatus::TextOk,
     "no numbers\nhere",
     LoadStatus::Failed,
     {},
     {},
     {NeedTwo("No line of the pasted text holds two numbers.")}},
    {"OneNumberFirst",
     ClipboardStatus::TextOk,
     "1\n2 3\n4 5",
     LoadStatus::Failed,
     {},
     {},
     {NeedTwo("Line 1 holds 1 number; at least 2 are needed.")}},
    {"ThreeColumns", ClipboardStatus::TextOk, "1 2 3\n4 5 6", LoadStatus::Loaded, {1, 4}, {2, 5}, {}},
    {"WordInBody",
     ClipboardStatus::TextOk,
     "1 2\n3 4\nend",
     LoadStatus::Failed,
     {},
     {},
     {"Line 3: column 1 is not a number."}},
    {"OnePoint",
     ClipboardStatus::TextOk,
     "\n1 2\n\n",
     LoadStatus::Failed,
     {},
     {},
     {std::string(strings::kLessThanFour) + "\nThe pasted text holds 1 point; at least 2 are needed."}},
    {"ThreeNumbersLater",
     ClipboardStatus::TextOk,
     "1 2\n3 4 5",
     LoadStatus::Failed,
     {},
     {},
     {"Line 2 holds 3 numbers; every line needs 2."}},
    {"VerticalTabSeparates",
     ClipboardStatus::TextOk,
     "1 2\n3\v4\n5 6",
     LoadStatus::Loaded,
     {1, 3, 5},
     {2, 4, 6},
     {}},
    {"LoneSign",
     ClipboardStatus::TextOk,
     "1 2\n- 4",
     LoadStatus::Failed,
     {},
     {},
     {"Line 2: column 1 is not a number."}},
    {"HintThenFailure",
     ClipboardStatus::TextOk,
     "3 1\n1 2\n. 5",
     LoadStatus::Failed,
     {},
     {},
     {strings::kSortHint, "Line 3: column 1 is not a number."}},
    {"NineThousandNineHundredNinetyNine",
     ClipboardStatus::TextOk,
     Pairs(9999),
     LoadStatus::Loaded,
     {},
     {},
     {}},
    {"TenThousand", ClipboardStatus::TextOk, Pairs(10000), LoadStatus::Loaded, {}, {}, {}},
    {"NotFinite",
     ClipboardStatus::TextOk,
     "1 2\n3 1e309\n",
     LoadStatus::Failed,
     {},
     {},
     {"Line 2 holds a value that is not a finite number."}},
    {"NanFirstAfterHeader",
     ClipboardStatus::TextOk,
     "x y\n\nnan 2\n3 4\n",
     LoadStatus::Failed,
     {},
     {},
     {"Line 3 holds a value that is not a finite number."}},
    // A range copied from a spreadsheet: tab-separated, CR LF, decimal commas.
    {"SpreadsheetRange",
     ClipboardStatus::TextOk,
     "Zeit\tSpannung\r\n0,5\t1,25\r\n1\t-2,5\r\n",
     LoadStatus::Loaded,
     {0.5, 1},
     {1.25, -2.5},
     {}},
    {"SemicolonsAndQuotes",
     ClipboardStatus::TextOk,
     "\"a\";\"b\"\n1;\"2,5\"\n3;4\n",
     LoadStatus::Loaded,
     {1, 3},
     {2.5, 4},
     {}},
    {"CommaSeparated", ClipboardStatus::TextOk, "1,2\n3,4\n", LoadStatus::Loaded, {1, 3}, {2, 4}, {}},
    {"NotAttached",
     ClipboardStatus::CouldntAttach,
     "1 2\n3 4",
     LoadStatus::Unchanged,
     {},
     {},
     {strings::kCouldntAttachClipboard}},
    {"GetDataFailed",
     ClipboardStatus::GetDataFailed,
     "1 2\n3 4",
     LoadStatus::Failed,
     {},
     {},
     {strings::kGetDataFailed, NeedTwo(strings::kFoundNoPastedText)}},
    {"UnrecognisedMedium",
     ClipboardStatus::UnrecognisedFormat,
     "1 2\n3 4",
     LoadStatus::Failed,
     {},
     {},
     {strings::kUnrecognisedFormat, NeedTwo(strings::kFoundNoPastedText)}},
};

// Lets gtest print a row by its name rather than dumping its fields.
void PrintTo(const PasteCase& c, std::ostream* os) { *os << c.name; }

class PasteCases : public testing::TestWithParam<PasteCase> {};

TEST_P(PasteCases, GivesPointsAndMessagesInOrder) {
    const PasteCase& c = GetParam();
    // The row's status goes in unchanged, so a row with CouldntAttach and a text of points must
    // still come back Unchanged.
    const LoadOutcome outcome = ParsePaste(c.clipboard, c.text);
    EXPECT_EQ(c.status, outcome.status);
    EXPECT_EQ(c.messages, Texts(outcome.messages));
    // Any result other than Loaded, Unchanged included, must leave both point vectors empty.
    if (c.status != LoadStatus::Loaded) {
        EXPECT_TRUE(outcome.x.empty());
        EXPECT_TRUE(outcome.y.empty());
    } else if (!c.x.empty()) {
        EXPECT_EQ(c.x, outcome.x);
        EXPECT_EQ(c.y, outcome.y);
    }
}

// The lambda names each instance after its row's name, so every name in the table must be unique
// and usable as a test name.
INSTANTIATE_TEST_SUITE_P(Paste, PasteCases, testing::ValuesIn(kPasteCases),
                         [](const testing::TestParamInfo<PasteCase>& info) { return info.param.name; });

// A paste and a file with the same text give the same points, bit for bit: large offsets, values
// that single precision would round, the ends of the doubles, hex and decimal commas.
TEST(PasteAndFile, SameTextGivesTheSameBits) {
    // Fifty x values of the form 1700000000 + 10·i, each with y = i. Steps of 10 at this size are
    // finer than single precision can hold.
    std::string timestamps;
    for (int i = 0; i < 50; ++i)
        timestamps += std::to_string(1700000000 + 10 * i) + "\t" + std::to_string(i) + "\n";
    const std::string texts[] = {
        timestamps,
        "0.1 0.2\n0.3 0.7\n16777217 1e-300\n",
        "1.7976931348623157e308 4.9e-324\n-2.2250738585072014e-308 2.4e-324\n",
        "0x1.8p3 +1e5\n1e 0X1P-2\n",
        "x;y\n0,1;3,25\n1,5;-2,75\n",
        "\"a\",\"b\"\n\"1,5\",2.25\n3,1e-5\n",
    };
    // Every text here must load both ways. The streamed output names the text that failed, and the
    // ASSERT stops that test at the first failure.
    for (const std::string& text : texts) {
        const LoadOutcome file = ReadDataText(text);
        const LoadOutcome pasted = ParsePaste(ClipboardStatus::TextOk, text);
        ASSERT_EQ(LoadStatus::Loaded, file.status) << text;
        ASSERT_EQ(LoadStatus::Loaded, pasted.status) << text;
        EXPECT_TRUE(test::SameBits(file.x, pasted.x)) << text;
        EXPECT_TRUE(test::SameBits(file.y, pasted.y)) << text;
    }
}

TEST(PasteLocale, DecimalCommaLocaleStillReadsPoints) {
    // The locale name is copied into a std::string at once, because a later setlocale call may
    // overwrite the buffer the returned pointer refers to.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // Skips rather than fails on systems without that locale.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "de_DE.UTF-8 locale not installed";
    const LoadOutcome outcome = ParsePaste(ClipboardStatus::TextOk, "0.5 1.25\n2.5 3.75\n");
    // The locale is restored before any assertion, so a failing ASSERT, which returns from the
    // test, cannot leave the decimal-comma locale in place for later tests.
    std::setlocale(LC_ALL, previous.c_str());
    ASSERT_EQ(LoadStatus::Loaded, outcome.status);
    // 0.5, 1.25, 2.5 and 3.75 are exact in binary, so EXPECT_EQ on the doubles is an exact check.
    // A locale-bound reader would stop at the '.' and fail instead.
    EXPECT_EQ((std::vector<double>{0.5, 2.5}), outcome.x);
    EXPECT_EQ((std::vector<double>{1.25, 3.75}), outcome.y);
}

}  // namespace
}  // namespace vantrel

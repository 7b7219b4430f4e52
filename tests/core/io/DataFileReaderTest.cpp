#include "core/io/DataFileReader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>

#include "core/text/Strings.h"
#include "support/TestUtil.h"

namespace vantrel {
namespace {

using test::NumberedLines;
using test::Texts;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct ReaderCase {
    const char* name;
    std::string content;
    LoadStatus status;
    std::vector<double> x;
    std::vector<double> y;
    std::vector<std::string> messages;
};

void ExpectSameValues(const std::vector<double>& expected, const std::vector<double>& actual) {
    ASSERT_EQ(expected.size(), actual.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (std::isnan(expected[i])) {
            EXPECT_TRUE(std::isnan(actual[i])) << "index " << i;
        } else {
            EXPECT_EQ(expected[i], actual[i]) << "index " << i;
        }
    }
}

const std::string kDataLinePadded = "1 2" + std::string(9995, ' ') + "\n";   // 9999 characters
const std::string kDataLineTooLong = "1 2" + std::string(9997, ' ') + "\n";  // 10001: two pieces
// A header line whose second piece holds only numbers: that piece is the first data line.
const std::string kLongHeader = "h" + std::string(9998, ' ') + "1 2\n3 4\n";

const ReaderCase kReaderCases[] = {
    {"HeaderSkipped", "x y\n1 2\n3 4\n", LoadStatus::Loaded, {1, 3}, {2, 4}, {}},
    {"SinglePointWithoutLineFeed", "1 2", LoadStatus::Loaded, {1}, {2}, {}},
    {"CrLfLines", "1 2\r\n3 4\r\n", LoadStatus::Loaded, {1, 3}, {2, 4}, {}},
    {"ByteOrderMarkSkipped",
     "\xEF\xBB\xBF"
     "1 2\n3 4\n",
     LoadStatus::Loaded,
     {1, 3},
     {2, 4},
     {}},
    {"ByteOrderMarkBeforeHeader", "\xEF\xBB\xBFx y\n1 2\n", LoadStatus::Loaded, {1}, {2}, {}},
    {"BlankLineBeforeData", "\n1 2\n", LoadStatus::Failed, {}, {}, {strings::kNeedTwoDimensions}},
    {"BlankLineAfterDataIsAPoint", "1 2\n3 4\n\n", LoadStatus::Failed, {}, {}, {strings::kReadError}},
    {"ThreeColumnsFirst", "1 2 3\n4 5 6\n", LoadStatus::Failed, {}, {}, {strings::kNeedTwoDimensions}},
    {"OneColumnFirst", "1\n2\n", LoadStatus::Failed, {}, {}, {strings::kNeedTwoDimensions}},
    // A later line with three numbers is not noticed: the pairing shifts.
    {"ThreeColumnsLater", "1 2\n3 4 5\n6 7\n", LoadStatus::Loaded, {1, 3, 5}, {2, 4, 6}, {}},
    {"CommaSeparated", "1,2\n3,4\n", LoadStatus::Failed, {}, {}, {strings::kNeedTwoDimensions}},
    {"OnlyHeaders", "x\ny\n", LoadStatus::Failed, {}, {}, {strings::kNeedTwoDimensions}},
    {"Empty", "", LoadStatus::Failed, {}, {}, {strings::kNeedTwoDimensions}},
    {"WordAfterData", "1 2\nend\n", LoadStatus::Failed, {}, {}, {strings::kReadError}},
    {"SortHintOnceInFileOrder",
     "1 0\n3 0\n2 0\n0 0\n",
     LoadStatus::Loaded,
     {1, 3, 2, 0},
     {0, 0, 0, 0},
     {strings::kSortHint}},
    {"EqualNeighboursNoHint", "1 0\n1 5\n", LoadStatus::Loaded, {1, 1}, {0, 5}, {}},
    {"HintThenError",
     "3 0\n1 0\nword\n",
     LoadStatus::Failed,
     {},
     {},
     {strings::kSortHint, strings::kReadError}},
    // "%lf" semantics of the C library.
    {"NanAndInfinity", "1 2\n3 nan\n4 -inf\n", LoadStatus::Loaded, {1, 3, 4}, {2, kNaN, -kInf}, {}},
    {"HexAndBareExponent", "1 2\n0x1p3 1e\n", LoadStatus::Loaded, {1, 8}, {2, 1}, {}},
    {"SignAndExponentOnly", "1 2\n3 1e+\n", LoadStatus::Loaded, {1, 3}, {2, 1}, {}},
    {"HexPrefixAlone", "1 2\n3 0x\n", LoadStatus::Failed, {}, {}, {strings::kReadError}},
    {"NanWithParenthesis", "1 2\n3 nan(1)\n4 5\n", LoadStatus::Failed, {}, {}, {strings::kReadError}},
    {"MinusInsideToken", "1-2 3\n4 5\n", LoadStatus::Loaded, {1, 3}, {-2, 4}, {}},
    // A data line of only number characters that are not numbers.
    {"LettersEOnly", "e e\n1 2\n", LoadStatus::Failed, {}, {}, {strings::kReadError}},
    {"LongLineIsOnePiece", kDataLinePadded, LoadStatus::Loaded, {1}, {2}, {}},
    {"LongerLineIsTwoPieces", kDataLineTooLong, LoadStatus::Failed, {}, {}, {strings::kReadError}},
    {"LongHeaderEndsInData", kLongHeader, LoadStatus::Loaded, {1, 3}, {2, 4}, {}},
    {"NineThousandNineHundredNinetyNine", NumberedLines(9999), LoadStatus::Loaded, {}, {}, {}},
    {"TenThousand", NumberedLines(10000), LoadStatus::Failed, {}, {}, {strings::kTooManyPoints}},
    {"TenThousandWithHeader",
     "x y\n" + NumberedLines(10000),
     LoadStatus::Failed,
     {},
     {},
     {strings::kTooManyPoints}},
};

void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }

class ReaderCases : public testing::TestWithParam<ReaderCase> {};

TEST_P(ReaderCases, GivesPointsAndMessagesInOrder) {
    const ReaderCase& c = GetParam();
    const LoadOutcome outcome = ReadDataText(c.content);
    EXPECT_EQ(c.status, outcome.status);
    EXPECT_EQ(c.messages, Texts(outcome.messages));
    for (const UserMessage& message : outcome.messages) EXPECT_FALSE(message.warningIcon);
    if (c.status != LoadStatus::Loaded) {
        EXPECT_TRUE(outcome.x.empty());
        EXPECT_TRUE(outcome.y.empty());
    } else if (!c.x.empty()) {
        ExpectSameValues(c.x, outcome.x);
        ExpectSameValues(c.y, outcome.y);
    }
}

INSTANTIATE_TEST_SUITE_P(Reader, ReaderCases, testing::ValuesIn(kReaderCases),
                         [](const testing::TestParamInfo<ReaderCase>& info) { return info.param.name; });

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
        char pattern[] = "/tmp/vantrel-reader-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        m_folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }
    std::string Path(const char* name) const { return m_folder + "/" + name; }
    std::string m_folder;
};

using LoadFile = TempFolder;

TEST_F(LoadFile, ReadsFixtureFiles) {
    const LoadOutcome header = LoadDataFile(VANTREL_TEST_DATA "/header.txt");
    ASSERT_EQ(LoadStatus::Loaded, header.status);
    EXPECT_EQ((std::vector<double>{1, 2, 3}), header.x);
    EXPECT_EQ((std::vector<double>{2.5, 4.5, 6.5}), header.y);

    const LoadOutcome bom = LoadDataFile(VANTREL_TEST_DATA "/bom-crlf.txt");
    ASSERT_EQ(LoadStatus::Loaded, bom.status);
    EXPECT_EQ((std::vector<double>{0, 1}), bom.x);
    EXPECT_EQ((std::vector<double>{10, 11}), bom.y);
}

TEST_F(LoadFile, RefusesWhatIsNotARegularFile) {
    const std::string fifo = Path("pipe");
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    for (const std::string& path : {fifo, m_folder, std::string("/dev/null"), Path("missing.txt")}) {
        const LoadOutcome outcome = LoadDataFile(path);
        EXPECT_EQ(LoadStatus::Unchanged, outcome.status) << path;
        ASSERT_EQ(1u, outcome.messages.size()) << path;
        EXPECT_EQ((UserMessage{strings::kCouldntOpenFile, true}), outcome.messages[0]) << path;
    }
}

TEST_F(LoadFile, NineThousandNineHundredNinetyNineLinesFromDisk) {
    const std::string path = Path("many.txt");
    std::ofstream(path) << "x y\n" << NumberedLines(9999);
    EXPECT_EQ(9999u, LoadDataFile(path).x.size());
    std::ofstream(path, std::ios::app) << "10000 10000";
    EXPECT_EQ(std::vector<std::string>{strings::kTooManyPoints}, Texts(LoadDataFile(path).messages));
}

// Reading must keep to the C conventions in a decimal-comma locale.
TEST(ReaderLocale, DecimalCommaLocaleStillReadsPoints) {
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "de_DE.UTF-8 locale not installed";
    const LoadOutcome outcome = ReadDataText("1.5 2.25\n3.5 4,5\n");
    std::setlocale(LC_ALL, previous.c_str());
    // In that locale "1.5" would read as 1 and "4,5" as 4.5; here the point is the decimal mark.
    ASSERT_EQ(LoadStatus::Loaded, outcome.status);
    EXPECT_EQ((std::vector<double>{1.5, 3.5}), outcome.x);
    EXPECT_EQ((std::vector<double>{2.25, 4}), outcome.y);
}

}  // namespace
}  // namespace vantrel

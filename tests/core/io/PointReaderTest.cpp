// Texts of many blocks, whose lines the reader takes in blocks parsed on all cores: every
// fault is found at its own line and reported as line by line, wherever it falls among the
// blocks, from memory and from a stream alike.
#include "core/io/PointReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/io/DataFileReader.h"
#include "core/io/PasteParser.h"
#include "core/text/MessageFormat.h"
#include "core/text/Strings.h"

namespace vantrel {
namespace {

constexpr int kLines = 60000;  // "X\tY\n" lines of some 14 bytes: past three blocks of 256 KB
constexpr std::size_t kBlock = 1 << 18;

std::string LineOf(int i) {
    return std::to_string(i) + '\t' + std::to_string(i / 4) + '.' + std::to_string(i % 4 * 25) + '\n';
}

struct BigText {
    std::vector<std::string> lines;  // lines[0] is line 1
    std::vector<int> awkward;        // line numbers worth a fault: the first ones, the last, and
                                     // those around each 256 KB

    BigText() {
        std::size_t bytes = 0, nextBlock = kBlock;
        for (int i = 0; i < kLines; ++i) {
            lines.push_back(LineOf(i));
            bytes += lines.back().size();
            if (bytes >= nextBlock) {
                for (int line : {i, i + 1, i + 2}) awkward.push_back(line);
                nextBlock += kBlock;
            }
        }
        for (int line : {2, 3, kLines}) awkward.push_back(line);
    }

    std::string With(int line, const std::string& replacement) const {
        std::string text;
        for (int i = 0; i < kLines; ++i) text += i + 1 == line ? replacement : lines[i];
        return text;
    }
};

const BigText& Big() {
    static const BigText big;
    return big;
}

// The same text through the reader from memory and from a stream.
std::vector<LoadOutcome> ReadBothWays(const std::string& text, const ReadRules& rules = {}) {
    ReadRules large = rules;
    if (!rules.chooseColumns && rules.maxPoints == kMaxWindowPoints) large.maxPoints = kMaxBatchPoints;
    std::vector<LoadOutcome> outcomes;
    outcomes.push_back(ReadDataText(text, large));
    std::FILE* stream = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    EXPECT_NE(nullptr, stream);
    if (stream != nullptr) {
        outcomes.push_back(ReadDataStream(stream, large));
        std::fclose(stream);
    }
    return outcomes;
}

TEST(PointReader, ManyBlocksReadEveryPoint) {
    for (const LoadOutcome& outcome : ReadBothWays(Big().With(0, ""))) {
        ASSERT_EQ(LoadStatus::Loaded, outcome.status);
        ASSERT_EQ(static_cast<std::size_t>(kLines), outcome.x.size());
        ASSERT_EQ(static_cast<std::size_t>(kLines), outcome.y.size());
        for (int i = 0; i < kLines; ++i) {
            ASSERT_EQ(static_cast<double>(i), outcome.x[i]);
            ASSERT_EQ(i * 0.25, outcome.y[i]);
        }
        EXPECT_TRUE(outcome.messages.empty());
    }
}

TEST(PointReader, FaultsFoundAtTheirLineWhereverTheyFall) {
    const std::string tooLong = "1\t" + std::string(kMaxLineLength, '2') + "\n";
    const struct {
        const char* name;
        std::string line;
        std::function<std::string(int)> message;
    } faults[] = {
        {"not a number", "5\tfive\n",
         [](int line) { return FormatMessage(strings::kLineColumnNotNumber, line, 2); }},
        {"one number", "5\n", [](int line) { return FormatMessage(strings::kLineHoldsOneNumber, line, 2); }},
        {"three numbers", "5 6 7\n",
         [](int line) { return FormatMessage(strings::kLineHoldsNumbers, line, 3, 2); }},
        {"not finite", "5\tinf\n", [](int line) { return FormatMessage(strings::kLineNotFinite, line); }},
        {"too long", tooLong,
         [](int line) { return FormatMessage(strings::kLineTooLong, line, kMaxLineLength); }},
    };
    for (const auto& fault : faults) {
        for (int line : Big().awkward) {
            for (const LoadOutcome& outcome : ReadBothWays(Big().With(line, fault.line))) {
                ASSERT_EQ(LoadStatus::Failed, outcome.status) << fault.name << " at line " << line;
                EXPECT_TRUE(outcome.x.empty());
                ASSERT_EQ(std::vector<UserMessage>{{fault.message(line)}}, outcome.messages)
                    << fault.name << " at line " << line;
            }
        }
    }
}

TEST(PointReader, OrderHintAndBlankEndWhereverTheyFall) {
    for (int line : Big().awkward) {
        if (line < 3) continue;
        // X below the line before it: the hint once, and every point.
        for (const LoadOutcome& outcome : ReadBothWays(Big().With(line, "-1\t0\n"))) {
            ASSERT_EQ(LoadStatus::Loaded, outcome.status) << line;
            EXPECT_EQ(std::vector<UserMessage>{{strings::kSortHint}}, outcome.messages) << line;
            ASSERT_EQ(static_cast<std::size_t>(kLines), outcome.x.size());
            EXPECT_EQ(-1.0, outcome.x[line - 1]);
        }
        // Everything from here on blank: the points before it.
        std::string text;
        for (int i = 0; i + 1 < line; ++i) text += Big().lines[i];
        for (int i = line; i <= kLines; ++i) text += i % 2 == 0 ? "\n" : " \t\r\n";
        for (const LoadOutcome& outcome : ReadBothWays(text)) {
            ASSERT_EQ(LoadStatus::Loaded, outcome.status) << line;
            EXPECT_EQ(static_cast<std::size_t>(line - 1), outcome.x.size());
        }
    }
}

TEST(PointReader, BoundOnPointsWhereverItFalls) {
    for (int line : Big().awkward) {
        ReadRules rules;
        rules.maxPoints = line - 1;  // the point of this line is one too many
        for (const LoadOutcome& outcome : ReadBothWays(Big().With(0, ""), rules)) {
            ASSERT_EQ(LoadStatus::Failed, outcome.status) << line;
            EXPECT_EQ(std::vector<UserMessage>{{FormatMessage(strings::kTooManyPoints, line - 1)}},
                      outcome.messages);
        }
    }
}

// A carriage return on its own ends a line as a line feed does, wherever it falls among the
// blocks: a fault is found at its own line, and a block that ends between a carriage return and
// what follows it (a line feed or the next line) splits no line and joins none.
TEST(PointReader, CarriageReturnsEndLinesWhereverTheyFall) {
    const auto crOnly = [](std::string text) {
        std::replace(text.begin(), text.end(), '\n', '\r');
        return text;
    };
    for (const LoadOutcome& outcome : ReadBothWays(crOnly(Big().With(0, "")))) {
        ASSERT_EQ(LoadStatus::Loaded, outcome.status);
        ASSERT_EQ(static_cast<std::size_t>(kLines), outcome.x.size());
        for (int i = 0; i < kLines; ++i) ASSERT_EQ(i * 0.25, outcome.y[i]);
    }
    for (int line : Big().awkward) {
        for (const LoadOutcome& outcome : ReadBothWays(crOnly(Big().With(line, "5 6 7\n")))) {
            ASSERT_EQ(std::vector<UserMessage>{{FormatMessage(strings::kLineHoldsNumbers, line, 3, 2)}},
                      outcome.messages)
                << line;
        }
    }
    // Lines of 4 (CR) and 5 (CR LF) bytes after 0 to 4 spaces put every byte of a line end on the
    // stream's 64 KB block boundaries.
    for (const std::string lineEnd : {"\r", "\r\n"}) {
        for (int padding = 0; padding < 5; ++padding) {
            std::string text(static_cast<std::size_t>(padding), ' ');
            constexpr int kShortLines = 40000;
            for (int i = 0; i < kShortLines; ++i) text += std::to_string(i % 10) + " 2" + lineEnd;
            for (const LoadOutcome& outcome : ReadBothWays(text)) {
                ASSERT_EQ(LoadStatus::Loaded, outcome.status) << padding;
                ASSERT_EQ(static_cast<std::size_t>(kShortLines), outcome.x.size()) << padding;
                EXPECT_EQ(9.0, outcome.x.back());
            }
        }
    }
}

// Comma lines are read in one scan where they are plain; semicolon lines always go the general
// way, field by field. The same texts with either separator (no decimal commas in them) must
// give the same points, bit for bit, and the same messages, from files and pastes alike.
TEST(PointReader, CommaLinesReadAsTheGeneralWayReadsThem) {
    const char* const texts[] = {
        "x,y\n1,2\n3.5,4e2\n-0,1e-310\n",
        " 1.5 , 2 \n-3 ,\t4\n\t5\t,\t6\t\n",
        "1,2,\n3,4,\n",
        ",1,2\n,3,4\n",
        "1,,2\n3,,4\n",
        "\"1\",2\n\"3\",4\n3, \"4\"\n",
        "1,2\n3,4,5\n6,7\n",
        "1,2\n3\n",
        "1,nan\n2,3\n4,inf\n",
        "1,0x1p3\n2,1e400\n3,+4\n.5,5.\n",
        "1,2\r\n3,4\r\n",
        "1 2,3\n4,5\n",
        "a,b\n1,2\n3,4\n\n5,6\n",
    };
    const auto same = [](const LoadOutcome& a, const LoadOutcome& b) {
        EXPECT_EQ(a.status, b.status);
        EXPECT_EQ(a.x.size(), b.x.size());
        EXPECT_EQ(a.y.size(), b.y.size());
        for (std::size_t i = 0; i < std::min(a.x.size(), b.x.size()); ++i) {
            EXPECT_EQ(0, std::memcmp(&a.x[i], &b.x[i], sizeof(double))) << "x of point " << i;
            EXPECT_EQ(0, std::memcmp(&a.y[i], &b.y[i], sizeof(double))) << "y of point " << i;
        }
        ASSERT_EQ(a.messages.size(), b.messages.size());
        for (std::size_t i = 0; i < a.messages.size(); ++i) EXPECT_EQ(a.messages[i].text, b.messages[i].text);
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        std::string semicolons = text;
        std::replace(semicolons.begin(), semicolons.end(), ',', ';');
        same(ReadDataText(text), ReadDataText(semicolons));
        same(ParsePaste(ClipboardStatus::TextOk, text), ParsePaste(ClipboardStatus::TextOk, semicolons));
    }
}

// Pasted text skips blank lines anywhere: blocks full of them are read line by line, beside
// the blocks still being parsed.
TEST(PointReader, PasteSkipsBlankLinesInEveryBlock) {
    ReadRules rules;
    rules.maxPoints = kMaxBatchPoints;
    std::string text;
    for (int i = 0; i < kLines; ++i) text += Big().lines[i] + (i % 7 == 3 ? "\r\n \n" : "");
    const LoadOutcome outcome = ParsePaste(ClipboardStatus::TextOk, text, rules);
    ASSERT_EQ(LoadStatus::Loaded, outcome.status);
    ASSERT_EQ(static_cast<std::size_t>(kLines), outcome.x.size());
    for (int i = 0; i < kLines; ++i) ASSERT_EQ(static_cast<double>(i), outcome.x[i]);
}

// Blank lines before the pasted data count toward the bound as header lines do, so that an
// endless stream of them ends.
TEST(PointReader, PasteBoundsBlankLinesBeforeTheData) {
    ReadRules rules;
    rules.maxPoints = 10;
    const std::string tooMany = FormatMessage(strings::kTooManyPoints, 10);
    for (const std::string& text :
         {std::string(11, '\n'), std::string(6, '\n') + "x y\n\n\n\n\n1 2\n3 4\n"}) {
        const LoadOutcome outcome = ParsePaste(ClipboardStatus::TextOk, text, rules);
        EXPECT_EQ(LoadStatus::Failed, outcome.status);
        EXPECT_EQ(std::vector<UserMessage>{{tooMany}}, outcome.messages);
    }
    const LoadOutcome fits = ParsePaste(ClipboardStatus::TextOk, std::string(8, '\n') + "1 2\n3 4\n", rules);
    EXPECT_EQ(LoadStatus::Loaded, fits.status);
}

// Pasted text ends at a zero byte, however far into the text it comes.
TEST(PointReader, PasteEndsAtZeroByteWhereverItFalls) {
    ReadRules rules;
    rules.maxPoints = kMaxBatchPoints;
    for (int line : Big().awkward) {
        if (line < 3) continue;
        const std::string text = Big().With(line, std::string("7\t8", 3) + '\0' + "junk\n");
        const LoadOutcome outcome = ParsePaste(ClipboardStatus::TextOk, text, rules);
        ASSERT_EQ(LoadStatus::Loaded, outcome.status) << line;
        ASSERT_EQ(static_cast<std::size_t>(line), outcome.x.size());
        EXPECT_EQ(7.0, outcome.x.back());
        EXPECT_EQ(8.0, outcome.y.back());
    }
}

}  // namespace
}  // namespace vantrel

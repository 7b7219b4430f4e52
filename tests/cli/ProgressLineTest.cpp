#include "cli/ProgressLine.h"

#include <gtest/gtest.h>

#include "core/numeric/FitProgress.h"
#include "core/text/NumberText.h"

namespace vantrel::cli {
namespace {

// The share of the work where it is known; the round count where rounds may end early, so that
// the line moves even when the share would stay at 0% for minutes.
TEST(ProgressLine, ShareOrRoundCount) {
    FitProgress share;
    share.AddTotal(200);
    share.Advance(85);
    EXPECT_EQ(ProgressLine::Text(share), "Fitting\u2026 42%");

    FitProgress rounds;
    rounds.AddTotal(1000002ULL * 1000000ULL);
    rounds.AddRounds(1000000);
    for (int i = 0; i < 3412; ++i) {
        rounds.Advance(1000000);
        rounds.AdvanceRound();
    }
    EXPECT_EQ(ProgressLine::Text(rounds), "Fitting\u2026 round 3,412 of 1,000,000");
}

TEST(GroupedCount, ThousandsByCommas) {
    const struct {
        std::uint64_t count;
        const char* text;
    } cases[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {123456, "123,456"}, {2147483647, "2,147,483,647"}};
    for (const auto& c : cases) EXPECT_EQ(GroupedCount(c.count), c.text);
}

}  // namespace
}  // namespace vantrel::cli

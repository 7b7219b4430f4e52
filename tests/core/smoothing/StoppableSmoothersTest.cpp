// The smoothers with a progress object: the same results bit for bit, the work counted to the
// end, and a stop that leaves the caller's outputs as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SmoothingTestSupport.h"
#include "core/numeric/FitProgress.h"
#include "core/numeric/SmootherRow.h"
#include "core/smoothing/SmoothLocalReweighted.h"
#include "core/smoothing/SmoothLocalRobust.h"
#include "support/SameBits.h"
#include "support/StopPartWay.h"

namespace vantrel {
namespace {

using test::FirstBitDifference;
using test::NoisySeries;
using test::Series;

// Filler written into every output before a run; a stopped run must leave it in place, and the
// stop tests compare against it.
constexpr double kUntouched = -12345.0;

// What one run returns: whether the smoother reported it finished, plus the values and statistics
// rows as it left them.
struct SmoothRun {
    bool finished = false;
    std::vector<double> out;
    SmootherRows rows;
};

// One smoother run; robust picks SmoothLocalRobust (rounds unused, and its outputs always left
// as they were on a stop).
SmoothRun Smooth(const Series& s, bool robust, int window, int degree, int rounds, int threads,
                 FitProgress* progress, StopLeaves leaves = StopLeaves::Untouched) {
    SmoothRun run;
    run.out.assign(s.x.size(), kUntouched);
    // Three filler entries in rows.own let a stopped run be checked for leaving the rows as the
    // caller gave them, not only the values.
    run.rows.own.assign(3, kUntouched);
    // The robust smoother takes its arguments by position and has no StopLeaves choice, so leaves
    // only reaches the reweighted smoother.
    run.finished = robust ? SmoothLocalRobust(s.n(), s.x.data(), s.y.data(), run.out.data(), window, degree,
                                              threads, &run.rows, progress)
                          : SmoothLocalReweighted(s.n(), s.x.data(), s.y.data(), run.out.data(),
                                                  {.window = window,
                                                   .degree = degree,
                                                   .rounds = rounds,
                                                   .threads = threads,
                                                   .rows = &run.rows,
                                                   .progress = progress,
                                                   .stopLeaves = leaves});
    return run;
}

// One smoother setup; rounds matters only to the reweighted smoother and is 0 in every robust
// case.
struct Case {
    bool robust;
    std::size_t n;
    int window;
    int degree;
    int rounds;
};

TEST(StoppableSmoothers, ProgressChangesNoResult) {
    // The cases cover narrow and nearly full windows (249 of 250, 199 of 200), a window of 1,
    // degrees up to 7, and zero rounds.
    const Case cases[] = {
        {false, 300, 7, 1, 3}, {false, 300, 7, 2, 0},  {false, 400, 41, 3, 10}, {false, 500, 201, 1, 2},
        {false, 60, 1, 2, 3},  {false, 50, 9, 7, 2},   {false, 250, 249, 2, 4}, {true, 300, 7, 1, 0},
        {true, 300, 21, 2, 0}, {true, 200, 199, 1, 0}, {true, 40, 1, 1, 0},     {true, 120, 15, 3, 0},
    };
    for (const Case& c : cases) {
        // The seed is mixed from n and window, so each case draws its own series.
        const Series s = NoisySeries(c.n, 77 + c.n + static_cast<unsigned>(c.window));
        for (int threads : {1, 2}) {
            SCOPED_TRACE(testing::Message()
                         << (c.robust ? "robust" : "reweighted") << " n " << c.n << " window " << c.window
                         << " degree " << c.degree << " rounds " << c.rounds << " threads " << threads);
            // The run without progress is the reference; each watched run, under either stop
            // policy, must match it bit for bit in the values and in both row arrays.
            const SmoothRun plain = Smooth(s, c.robust, c.window, c.degree, c.rounds, threads, nullptr);
            EXPECT_TRUE(plain.finished);
            for (StopLeaves leaves : {StopLeaves::Untouched, StopLeaves::Anything}) {
                FitProgress progress;
                const SmoothRun watched =
                    Smooth(s, c.robust, c.window, c.degree, c.rounds, threads, &progress, leaves);
                EXPECT_TRUE(watched.finished);
                EXPECT_EQ(-1, FirstBitDifference(plain.out, watched.out));
                EXPECT_EQ(-1, FirstBitDifference(plain.rows.own, watched.rows.own));
                EXPECT_EQ(-1, FirstBitDifference(plain.rows.sumSquares, watched.rows.sumSquares));
                // With no stop requested, progress must reach exactly 1 and report no stop.
                EXPECT_EQ(1.0, progress.Fraction());
                EXPECT_FALSE(progress.StopRequested());
            }
        }
    }
}

TEST(StoppableSmoothers, StopBeforeTheStartWritesNothing) {
    const Series s = NoisySeries(200, 5);
    for (bool robust : {false, true}) {
        FitProgress progress;
        // Stop requested before the call: the smoother must return false, write nothing and count
        // no work, so the fraction stays 0.
        progress.RequestStop();
        const SmoothRun run = Smooth(s, robust, 11, 2, 3, 2, &progress);
        EXPECT_FALSE(run.finished) << robust;
        EXPECT_EQ(std::vector<double>(s.x.size(), kUntouched), run.out) << robust;
        EXPECT_EQ(std::vector<double>(3, kUntouched), run.rows.own) << robust;
        EXPECT_EQ(0.0, progress.Fraction());
    }
}

// A stop asked from another thread once some of the work is done ends the fit part-way.
TEST(StoppableSmoothers, StopDuringTheFitWritesNothing) {
    // 3000 points with windows of 2001 and 1201 give each fit a lot of work for the stop to fall
    // inside.
    const Series s = NoisySeries(3000, 9);
    const struct {
        bool robust;
        int window;
        int rounds;
    } cases[] = {{false, 2001, 10}, {true, 1201, 0}};
    for (const auto& c : cases) {
        FitProgress progress;
        SmoothRun run;
        const double seen = test::StopPartWay(
            progress, [&] { run = Smooth(s, c.robust, c.window, 2, c.rounds, 2, &progress); });
        EXPECT_FALSE(run.finished) << c.robust;
        EXPECT_EQ(std::vector<double>(s.x.size(), kUntouched), run.out) << c.robust;
        EXPECT_EQ(std::vector<double>(3, kUntouched), run.rows.own) << c.robust;
        // The checks on seen require the stop to fall strictly inside the work, neither before it
        // starts nor after it ends.
        EXPECT_GT(seen, 0.0);
        EXPECT_LT(seen, 1.0);
    }
}

// A caller that drops the outputs of a stopped fit lets the smoother write them in place: the
// stop is still seen part-way and reported.
TEST(StoppableSmoothers, StopWithTheOutputsDroppedEndsUnfinished) {
    const Series s = NoisySeries(3000, 9);
    FitProgress progress;
    SmoothRun run;
    const double seen = test::StopPartWay(
        progress, [&] { run = Smooth(s, false, 2001, 2, 10, 2, &progress, StopLeaves::Anything); });
    // Under StopLeaves::Anything the outputs may hold partial values, so only the unfinished
    // result and the part-way stop are checked.
    EXPECT_FALSE(run.finished);
    EXPECT_GT(seen, 0.0);
    EXPECT_LT(seen, 1.0);
}

}  // namespace
}  // namespace vantrel

#include "core/numeric/RoundCycles.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// A "round" that is a function of the fit alone: after `tail` distinct fits the fits run
// through a cycle of `period`. The fit is one value, its state the round number in it.
struct Rounds {
    long long tail;
    long long period;
    double Next(double fit) const {
        const auto k = static_cast<long long>(fit) + 1;
        return static_cast<double>(k < tail + period ? k : tail + (k - tail) % period);
    }
};

// Makes rounds as RoundCycles asks; returns the last fit and counts the rounds made.
double Counted(const Rounds& r, long long rounds, long long& made) {
    double fit = 0.0;
    made = 0;
    RoundCycles<1> cycles;
    cycles.Start(rounds, &fit);
    if (rounds <= 0) return fit;
    do {
        fit = r.Next(fit);
        ++made;
    } while (cycles.More(&fit));
    return fit;
}

double EveryRound(const Rounds& r, long long rounds) {
    double fit = 0.0;
    for (long long i = 0; i < rounds; ++i) fit = r.Next(fit);
    return fit;
}

TEST(RoundCycles, EndsWhereEveryRoundWouldWhateverTheTailPeriodAndCount) {
    for (long long tail : {0, 1, 5, 37})
        for (long long period : {1, 2, 3, 7, 64})
            for (long long rounds = 1; rounds <= 400; ++rounds) {
                const Rounds r{tail, period};
                long long made = 0;
                EXPECT_EQ(Counted(r, rounds, made), EveryRound(r, rounds))
                    << "tail " << tail << " period " << period << " rounds " << rounds;
                EXPECT_LE(made, rounds);
            }
}

TEST(RoundCycles, SkipsTheWholeCyclesOfAHugeCount) {
    const Rounds r{20, 6};
    const long long rounds = 1'000'000'000'007LL;
    long long made = 0;
    const double fit = Counted(r, rounds, made);
    // Brent's search finds the cycle within a few times (tail + period) rounds.
    EXPECT_LT(made, 200);
    EXPECT_EQ(fit, static_cast<double>(20 + (rounds - 20) % 6));
}

// Fits that agree in their first value every other round but never as a whole: no cycle.
TEST(RoundCycles, FitsThatNeverRepeatWholeRunEveryRound) {
    RoundCycles<2> cycles;
    double fit[2] = {0.0, 0.0};
    cycles.Start(50, fit);
    long long made = 0;
    do {
        ++made;
        fit[0] = static_cast<double>(made % 2);
        fit[1] = static_cast<double>(made);
    } while (cycles.More(fit));
    EXPECT_EQ(made, 50);
}

}  // namespace
}  // namespace vantrel

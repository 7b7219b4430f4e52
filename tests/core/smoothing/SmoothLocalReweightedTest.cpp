#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "SmoothingTestSupport.h"
#include "core/numeric/FitProgress.h"
#include "core/numeric/PolyFit.h"
#include "core/numeric/RobustPolyFit.h"
#include "core/numeric/SmootherRow.h"
#include "core/numeric/Vec.h"
#include "core/smoothing/SmoothLocalReweighted.h"
#include "core/smoothing/SmoothLocalReweightedPlain.h"
#include "support/SameBits.h"

namespace vantrel {
namespace {

using test::FirstBitDifference;
using test::NoisySeries;
using test::RunReweighted;
using test::RunReweightedPlain;
using test::Series;

TEST(TricubeWeights, TargetWeighsOneAndFarthestZero) {
    // Left end with h = 1: distances 0, s, 2s.
    const Vec left = TricubeWeights(Vec{3.0, 3.5, 4.0}, 0);
    EXPECT_EQ(left[0], 1.0);
    EXPECT_EQ(left[1], 0.669921875);  // (1 - 1/8)^3
    EXPECT_EQ(left[2], 0.0);
    // Interior of an equally spaced window: both outermost points at the largest distance.
    const Vec centre = TricubeWeights(Vec{0.0, 1.0, 2.0, 3.0, 4.0}, 2);
    EXPECT_EQ(centre[0], 0.0);
    EXPECT_EQ(centre[4], 0.0);
    EXPECT_EQ(centre[2], 1.0);
    EXPECT_EQ(centre[1], centre[3]);
    EXPECT_EQ(centre[1], 0.669921875);
}

// The threaded, fused, band-median smoother against the plain one, bit for bit: windows
// that take the sorting network (up to 16 points) and the band selection (17 and more),
// every degree, rounds that hit exact refits, residuals that tie, windows the size of the data.
struct Case {
    std::size_t n;
    int window;
    int degree;
    int rounds;
    bool wholeNumbers;
    bool spoiled = false;  // NaN and infinities in X and Y
    double xScale = 1.0;   // X times this: distances near the ends of the doubles
    bool evenX = false;    // X = 0, 1, 2, ... (before xScale): largest distances are powers of two
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << "n " << c.n << " window " << c.window << " degree " << c.degree << " rounds " << c.rounds
        << (c.wholeNumbers ? " whole numbers" : "") << (c.spoiled ? " spoiled" : "") << " X times "
        << c.xScale;
}

// The vector targets the smoother chooses from at run time, and the points each puts side by side.
struct VectorTarget {
    std::int64_t bits;
    int lanes;
    const char* name;
};
constexpr VectorTarget kVectorTargets[] = {
    {HWY_EMU128, 2, "SSE2"}, {HWY_AVX2, 4, "AVX2"}, {HWY_AVX3, 8, "AVX-512"}};

void PrintTo(const VectorTarget& t, std::ostream* os) { *os << t.name; }

const VectorTarget& TargetOf(const VectorTarget& t) { return t; }
template <class Other>
const VectorTarget& TargetOf(const std::tuple<Other, VectorTarget>& p) {
    return std::get<1>(p);
}

// Tests on one vector target each: the smoother takes it as on a machine that has nothing wider
// (and the machine's own choice again afterwards). A target this machine lacks is skipped, and
// reported so.
template <class Param>
class OnVectorTarget : public ::testing::TestWithParam<Param> {
  protected:
    void SetUp() override {
        const VectorTarget& target = TargetOf(this->GetParam());
        if ((hwy::SupportedTargets() & target.bits) == 0)
            GTEST_SKIP() << "this machine has no " << target.name << " to test";
        hwy::SetSupportedTargetsForTest(target.bits);
        m_forced = true;
        ASSERT_EQ(SmoothingLanes(), target.lanes);
    }
    void TearDown() override {
        if (m_forced) hwy::SetSupportedTargetsForTest(0);
    }

  private:
    bool m_forced = false;
};

class MatchesPlainSmoother : public OnVectorTarget<std::tuple<Case, VectorTarget>> {};

TEST_P(MatchesPlainSmoother, BitForBit) {
    const Case c = std::get<0>(GetParam());
    Series s = NoisySeries(c.n, 1000 + c.n + static_cast<unsigned>(c.window), c.wholeNumbers);
    if (c.spoiled) {
        s.y[c.n / 3] = std::nan("");
        s.y[c.n / 2] = INFINITY;
        s.x[2 * c.n / 3] = std::nan("");
        s.x[c.n - 2] = -INFINITY;
    }
    if (c.evenX)
        for (std::size_t i = 0; i < c.n; ++i) s.x[i] = static_cast<double>(i);
    for (double& x : s.x) x *= c.xScale;
    const std::vector<double> plain = RunReweightedPlain(s, c.window, c.degree, c.rounds);
    for (int threads : {1, 2, 3}) {
        const std::vector<double> fast = RunReweighted(s, c.window, c.degree, c.rounds, threads);
        const long at = FirstBitDifference(plain, fast);
        EXPECT_EQ(at, -1) << "threads " << threads << " at " << at << ": plain " << plain[at < 0 ? 0 : at]
                          << " fast " << fast[at < 0 ? 0 : at];
    }
}

// The machine's own choice is the widest target it has.
TEST(SmoothLocalReweighted, TakesTheWidestVectorsOfTheMachine) {
    const std::int64_t machine = hwy::SupportedTargets();
    const int widest = (machine & HWY_AVX3) != 0 ? 8 : (machine & HWY_AVX2) != 0 ? 4 : 2;
    EXPECT_EQ(SmoothingLanes(), widest);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, MatchesPlainSmoother,
    ::testing::Combine(
        ::testing::Values(Case{200, 3, 0, 2, false}, Case{200, 3, 1, 3, false}, Case{200, 7, 1, 10, false},
                          Case{200, 7, 1, 10, true}, Case{150, 9, 2, 4, false}, Case{150, 15, 3, 3, true},
                          Case{150, 31, 1, 2, false}, Case{150, 33, 4, 2, false}, Case{160, 35, 2, 5, true},
                          Case{150, 41, 6, 1, false}, Case{600, 101, 1, 3, false},
                          Case{600, 201, 1, 10, true}, Case{601, 601, 1, 3, false},
                          Case{300, 299, 2, 2, true}, Case{17, 17, 2, 4, false}, Case{2000, 801, 1, 2, false},
                          Case{40, 9, 5, 0, false}, Case{120, 7, 1, 10, false, true},
                          Case{200, 41, 2, 3, false, true}, Case{90, 15, 3, 2, true, true},
                          Case{203, 7, 1, 4, false}, Case{201, 5, 2, 3, true}, Case{9, 7, 1, 10, false},
                          // Windows longer than the data, one-point windows, a degree out of range.
                          Case{20, 41, 1, 3, false}, Case{30, 1, 1, 3, false}, Case{30, 7, 7, 1, false}),
        ::testing::ValuesIn(kVectorTargets)));

// X in any units: the scales of windows whose distances are subnormal (X itself subnormal, or
// normal X close together), near the smallest and largest normal scales, and so large that a
// window's distances add up to infinity; windows whose largest distance is a power of two.
INSTANTIATE_TEST_SUITE_P(Scales, MatchesPlainSmoother,
                         ::testing::Combine(::testing::Values(Case{200, 7, 1, 3, false, false, 0x1p-1064},
                                                              Case{200, 7, 1, 3, false, false, 0x1p-1030},
                                                              Case{150, 41, 2, 2, false, false, 0x1p-1012},
                                                              Case{200, 7, 1, 3, true, false, 0x1p-1000},
                                                              Case{200, 7, 1, 3, false, false, 1e304},
                                                              Case{300, 201, 1, 2, false, false, 1.2e305},
                                                              Case{120, 9, 2, 3, false, true, 0x1p-1040},
                                                              Case{201, 5, 2, 3, false, false, 1.0, true},
                                                              Case{201, 9, 1, 3, true, false, 0x1p-1000,
                                                                   true}),
                                            ::testing::ValuesIn(kVectorTargets)));

// "Robust iter" has no upper bound. Most windows' fits fall into a short cycle after some
// dozens of rounds, and the fast smoother then skips whole cycles: the result must still be
// the one every single round gives, whatever the parity and phase of the count.
INSTANTIATE_TEST_SUITE_P(
    ManyRounds, MatchesPlainSmoother,
    ::testing::Combine(::testing::Values(Case{60, 7, 1, 1000, false}, Case{60, 7, 1, 1001, false},
                                         Case{60, 11, 2, 997, true}, Case{50, 21, 1, 600, false}),
                       ::testing::ValuesIn(kVectorTargets)));

// The rows of the smoother matrix that the plain smoother hands back.
SmootherRows PlainRows(const Series& s, int window, int degree, int rounds) {
    std::vector<double> out(s.x.size());
    SmootherRows rows;
    SmoothLocalReweightedPlain(s.n(), s.x.data(), s.y.data(), out.data(),
                               {.window = window, .degree = degree, .rounds = rounds, .rows = &rows});
    return rows;
}

// The fast smoother hands back the rows of the very fits the plain method makes, to rounding:
// small windows (two pairs at a time) and large ones, refits that fail (windows of zeros) next
// to refits that stand, NaN and infinities in the data, several threads, every vector target.
class RowsOfTheFinalFits : public OnVectorTarget<VectorTarget> {};

TEST_P(RowsOfTheFinalFits, AreThoseOfThePlainMethod) {
    const Case cases[] = {
        Case{120, 5, 0, 2, false},       Case{120, 7, 1, 0, false},   Case{120, 7, 1, 3, false},
        Case{121, 7, 2, 10, true},       Case{150, 9, 1, 4, false},   Case{150, 31, 2, 1, false},
        Case{200, 41, 3, 3, false},      Case{300, 101, 1, 0, false}, Case{300, 101, 2, 3, false},
        Case{90, 15, 1, 3, false, true}, Case{30, 41, 1, 2, false}};
    for (const Case& c : cases) {
        for (std::size_t zeros : {0, 20, 21}) {
            Series s = NoisySeries(c.n, 77 + c.n + static_cast<unsigned>(c.window), c.wholeNumbers);
            // A stretch of zeros: its windows fit exactly, and every refit there fails.
            for (std::size_t i = 0; i < std::min(zeros, c.n); ++i) s.y[i] = 0.0;
            if (c.spoiled) {
                s.y[c.n / 2] = INFINITY;
                s.x[2 * c.n / 3] = std::nan("");
            }
            SCOPED_TRACE(::testing::PrintToString(c) + " zeros " + std::to_string(zeros));
            const SmootherRows want = PlainRows(s, c.window, c.degree, c.rounds);
            for (int threads : {1, 2}) {
                std::vector<double> out(c.n);
                SmootherRows got;
                SmoothLocalReweighted(s.n(), s.x.data(), s.y.data(), out.data(),
                                      {.window = c.window,
                                       .degree = c.degree,
                                       .rounds = c.rounds,
                                       .threads = threads,
                                       .rows = &got});
                ASSERT_EQ(got.own.size(), c.n);
                for (std::size_t i = 0; i < c.n; ++i) {
                    ASSERT_EQ(std::isnan(got.own[i]), std::isnan(want.own[i])) << i;
                    ASSERT_EQ(std::isnan(got.sumSquares[i]), std::isnan(want.sumSquares[i])) << i;
                    if (std::isnan(want.own[i])) continue;
                    EXPECT_NEAR(got.own[i], want.own[i], 1e-12 * std::max(1.0, std::fabs(want.own[i]))) << i;
                    EXPECT_NEAR(got.sumSquares[i], want.sumSquares[i],
                                1e-12 * std::max(1.0, want.sumSquares[i]))
                        << i;
                }
            }
        }
    }
}

// The sum of squares of a row comes from sums of the squared weights gathered in the pass that
// makes the final fit (or, where that pass was not known to be the last, from a pass over the
// window): it must equal the explicit sum over the row to rounding, relative to its size, for
// every degree, in windows with weights of 0 (the ends of each distance weighting, the outliers
// that rounds weigh to 0, a stretch of zeros where refits fail) and with rounds that end in a
// cycle. The bound grows with the degree as the normal matrices' condition does.
TEST_P(RowsOfTheFinalFits, SumsOfSquaresAreTheExplicitOnes) {
    struct RowCase {
        std::size_t n;
        int window;
        int degree;
        int rounds;
    };
    const RowCase cases[] = {{80, 3, 0, 0},     {80, 5, 1, 1},    {150, 11, 2, 3},  {150, 21, 3, 2},
                             {200, 41, 4, 4},   {200, 61, 5, 0},  {250, 101, 6, 3}, {120, 15, 1, 1000},
                             {120, 25, 2, 999}, {250, 201, 6, 0}, {90, 9, 4, 10},   {300, 101, 1, 3}};
    constexpr double kBound[] = {1e-14, 1e-14, 1e-14, 1e-13, 1e-12, 1e-12, 1e-11};
    for (const RowCase& c : cases) {
        Series s = NoisySeries(c.n, 4242 + c.n + static_cast<unsigned>(c.window), false);
        for (std::size_t i = c.n / 3; i < c.n / 3 + 12; ++i) s.y[i] = 0.0;
        SCOPED_TRACE("n " + std::to_string(c.n) + " window " + std::to_string(c.window) + " degree " +
                     std::to_string(c.degree) + " rounds " + std::to_string(c.rounds));
        const SmootherRows want = PlainRows(s, c.window, c.degree, c.rounds);
        std::vector<double> out(c.n);
        SmootherRows got;
        SmoothLocalReweighted(
            s.n(), s.x.data(), s.y.data(), out.data(),
            {.window = c.window, .degree = c.degree, .rounds = c.rounds, .threads = 1, .rows = &got});
        double worst = 0.0;
        for (std::size_t i = 0; i < c.n; ++i) {
            ASSERT_EQ(std::isnan(got.sumSquares[i]), std::isnan(want.sumSquares[i])) << i;
            if (std::isnan(want.sumSquares[i])) continue;
            ASSERT_GT(want.sumSquares[i], 0.0) << i;
            worst = std::max(worst, std::fabs(got.sumSquares[i] - want.sumSquares[i]) / want.sumSquares[i]);
        }
        EXPECT_LE(worst, kBound[c.degree]);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, RowsOfTheFinalFits, ::testing::ValuesIn(kVectorTargets));

// Sets an environment variable for as long as it lives, and takes it away again.
class ScopedEnvironment {
  public:
    ScopedEnvironment(const char* name, const char* value) : m_name(name) { setenv(name, value, 1); }
    ~ScopedEnvironment() { unsetenv(m_name); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  private:
    const char* m_name;
};

// VANTREL_SMOOTHER=plain runs the plain smoother in place of the fast path, threads, progress and
// all: its rows, whose sums of squares the fast path makes another way (their last bits differ on
// these points), come back bit for bit. Any other value leaves the fast path.
TEST(SmoothLocalReweighted, PlainSmootherRunsInPlaceOfTheFastPathWhenAskedFor) {
    const Series s = NoisySeries(300, 5);
    struct Run {
        std::vector<double> out;
        SmootherRows rows;
    };
    const auto run = [&](bool plain) {
        Run r{std::vector<double>(s.x.size()), {}};
        const ReweightedSmoothing how{.window = 41, .degree = 2, .rounds = 3, .threads = 2, .rows = &r.rows};
        if (plain)
            SmoothLocalReweightedPlain(s.n(), s.x.data(), s.y.data(), r.out.data(), how);
        else
            EXPECT_TRUE(SmoothLocalReweighted(s.n(), s.x.data(), s.y.data(), r.out.data(), how));
        return r;
    };
    const Run plain = run(true);
    const Run fast = run(false);
    ASSERT_NE(FirstBitDifference(plain.rows.sumSquares, fast.rows.sumSquares), -1);
    {
        const ScopedEnvironment chosen("VANTREL_SMOOTHER", "plain");
        ASSERT_TRUE(PlainSmootherAskedFor());
        const Run switched = run(false);
        EXPECT_EQ(FirstBitDifference(plain.out, switched.out), -1);
        EXPECT_EQ(FirstBitDifference(plain.rows.own, switched.rows.own), -1);
        EXPECT_EQ(FirstBitDifference(plain.rows.sumSquares, switched.rows.sumSquares), -1);
        // Its work is counted to the end, as the fast path's.
        FitProgress progress;
        std::vector<double> out(s.x.size());
        EXPECT_TRUE(SmoothLocalReweighted(s.n(), s.x.data(), s.y.data(), out.data(),
                                          {.window = 41, .degree = 2, .rounds = 3, .progress = &progress}));
        EXPECT_EQ(progress.Fraction(), 1.0);
        EXPECT_EQ(FirstBitDifference(plain.out, out), -1);
    }
    for (const char* other : {"fast", "", "PLAIN"}) {
        const ScopedEnvironment chosen("VANTREL_SMOOTHER", other);
        EXPECT_FALSE(PlainSmootherAskedFor()) << other;
        EXPECT_EQ(FirstBitDifference(fast.rows.sumSquares, run(false).rows.sumSquares), -1) << other;
    }
}

TEST(SmoothLocalReweighted, NoRoundsIsTheTricubeWeightedFit) {
    const Series s = NoisySeries(60, 7);
    const std::vector<double> out = RunReweighted(s, 11, 2, 0);
    // Point 30's window is 25..35; its value is the weighted quadratic evaluated at x_30.
    const Vec wx(s.x.data() + 25, 11);
    const Vec wy(s.y.data() + 25, 11);
    const VariableChange change = ChangeOfVariableAboutMean(wx);
    const Vec t = ToScaledVariable(wx, change);
    const Vec c = PolyFit(t, wy, 2, TricubeWeights(wx, 5));
    EXPECT_EQ(out[30], PolyVal(c.data(), 3, t[5]));
}

TEST(SmoothLocalReweighted, DegreeZeroIsTheTricubeWeightedMean) {
    const std::vector<double> x{0, 1, 2, 3, 4, 5, 6};
    const std::vector<double> y{4, 8, 1, 9, 2, 7, 3};
    std::vector<double> out(7);
    SmoothLocalReweighted(7, x.data(), y.data(), out.data(), {.window = 5, .degree = 0, .rounds = 0});
    // Point 3, window 1..5 about x = 3: weights 0, w, 1, w, 0 with w = (7/8)^3.
    const double w = 0.669921875;
    EXPECT_NEAR(out[3], (w * 1 + 9 + w * 2) / (1 + 2 * w), 1e-14);
    // With h = 1 an interior point's neighbours weigh 0: degree 0 returns its own Y.
    SmoothLocalReweighted(7, x.data(), y.data(), out.data(), {.window = 3, .degree = 0, .rounds = 0});
    for (int i = 1; i < 6; ++i) EXPECT_NEAR(out[i], y[i], 1e-14) << i;
}

// The literal method turns flat or exactly linear data into zeros under the default Fit
// (degree 1, half-window 3, 10 rounds): the refit after a zero median absolute residual
// is singular and must leave the fit before it.
TEST(SmoothLocalReweighted, DefaultsLeaveConstantAndLinearDataAlone) {
    std::vector<double> x, flat, line, irregular, irregularLine;
    for (int i = 0; i < 10; ++i) {
        x.push_back(i);
        flat.push_back(5.0);
        line.push_back(3.0 * i - 7.0);
        irregular.push_back(i * i * 0.37 + std::sqrt(i));
        irregularLine.push_back(2.5 * irregular.back() + 1.0);
    }
    std::vector<double> out(10);
    SmoothLocalReweighted(10, x.data(), flat.data(), out.data(), {.window = 7, .degree = 1, .rounds = 10});
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(out[i], 5.0, 1e-12) << i;
    SmoothLocalReweighted(10, x.data(), line.data(), out.data(), {.window = 7, .degree = 1, .rounds = 10});
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(out[i], line[i], 1e-12) << i;
    SmoothLocalReweighted(10, irregular.data(), irregularLine.data(), out.data(),
                          {.window = 7, .degree = 1, .rounds = 10});
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(out[i], irregularLine[i], 1e-12) << i;
}

TEST(SmoothLocalReweighted, OutlierIsDampedByRounds) {
    std::vector<double> x, y;
    for (int i = 0; i < 21; ++i) {
        x.push_back(i);
        y.push_back(0.5 * i + ((i * 7) % 5) * 0.01);
    }
    y[10] = 50.0;
    std::vector<double> plain(21), robust(21);
    SmoothLocalReweighted(21, x.data(), y.data(), plain.data(), {.window = 9, .degree = 1, .rounds = 0});
    SmoothLocalReweighted(21, x.data(), y.data(), robust.data(), {.window = 9, .degree = 1, .rounds = 3});
    EXPECT_GT(std::fabs(plain[9] - 4.5), 3.0);
    EXPECT_NEAR(robust[9], 4.5, 0.1);
    EXPECT_NEAR(robust[10], 5.0, 0.1);
}

TEST(SmoothLocalReweighted, WindowOfAllPointsSmoothsEveryPoint) {
    // n = L: both end zones use the whole data, only index h is an interior point.
    const Series s = NoisySeries(9, 3);
    const std::vector<double> out = RunReweighted(s, 9, 1, 2);
    const std::vector<double> plain = RunReweightedPlain(s, 9, 1, 2);
    EXPECT_EQ(FirstBitDifference(out, plain), -1);
    for (double v : out) EXPECT_TRUE(std::isfinite(v));
}

// More coefficients than weighted points: an interior window of 2h + 1 equally spaced
// points has 2h - 1 of them, so the system is singular and the value is NaN, not a curve.
TEST(SmoothLocalReweighted, TooFewWeightedPointsGiveNaN) {
    std::vector<double> x, y;
    for (int i = 0; i < 30; ++i) {
        x.push_back(1990 + i);
        y.push_back(0.01 * i * i - i);
    }
    std::vector<double> out(30);
    for (int degree : {5, 6}) {
        SmoothLocalReweighted(30, x.data(), y.data(), out.data(),
                              {.window = 7, .degree = degree, .rounds = 10});
        for (int i = 3; i < 27; ++i) EXPECT_TRUE(std::isnan(out[i])) << "degree " << degree << " point " << i;
    }
    // Degree 6 in windows of 5: NaN everywhere, ends included.
    SmoothLocalReweighted(30, x.data(), y.data(), out.data(), {.window = 5, .degree = 6, .rounds = 10});
    for (int i = 0; i < 30; ++i) EXPECT_TRUE(std::isnan(out[i])) << i;
    // Half-window 4 is enough for degree 6.
    SmoothLocalReweighted(30, x.data(), y.data(), out.data(), {.window = 9, .degree = 6, .rounds = 10});
    for (int i = 0; i < 30; ++i) EXPECT_NEAR(out[i], y[i], 1e-9) << i;
}

// Rounds over the whole curve: the fast passes against the plain ones, bit for bit, with the rows
// of the final fits to rounding: outliers, a stretch of zeros whose refits fail, NaN and
// infinities, every degree, several threads, every vector target.
class WholeCurveMatchesPlainSmoother : public OnVectorTarget<std::tuple<Case, VectorTarget>> {};

TEST_P(WholeCurveMatchesPlainSmoother, BitForBit) {
    const Case c = std::get<0>(GetParam());
    Series s = NoisySeries(c.n, 3000 + c.n + static_cast<unsigned>(c.window), c.wholeNumbers);
    for (std::size_t i = 5; i < c.n; i += 13) s.y[i] += 40.0;  // outliers
    for (std::size_t i = c.n / 2; i < c.n / 2 + 12 && i < c.n; ++i) s.y[i] = 0.0;
    if (c.spoiled) {
        s.y[c.n / 3] = std::nan("");
        s.x[2 * c.n / 3] = INFINITY;
    }
    ReweightedSmoothing how{.window = c.window,
                            .degree = c.degree,
                            .rounds = c.rounds,
                            .robustWeights = RobustWeights::WholeCurve,
                            .threads = 1};
    std::vector<double> plain(c.n);
    SmootherRows plainRows;
    how.rows = &plainRows;
    SmoothLocalReweightedPlain(s.n(), s.x.data(), s.y.data(), plain.data(), how);
    for (int threads : {1, 2, 3}) {
        std::vector<double> fast(c.n);
        SmootherRows fastRows;
        how.threads = threads;
        how.rows = threads == 1 ? &fastRows : nullptr;
        ASSERT_TRUE(SmoothLocalReweighted(s.n(), s.x.data(), s.y.data(), fast.data(), how));
        const long at = FirstBitDifference(plain, fast);
        EXPECT_EQ(at, -1) << "threads " << threads << " at " << at;
        if (threads != 1) continue;
        for (std::size_t i = 0; i < c.n; ++i) {
            ASSERT_EQ(std::isnan(fastRows.own[i]), std::isnan(plainRows.own[i])) << i;
            if (std::isnan(plainRows.own[i])) continue;
            EXPECT_NEAR(fastRows.own[i], plainRows.own[i],
                        1e-12 * std::max(1.0, std::fabs(plainRows.own[i])));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, WholeCurveMatchesPlainSmoother,
    ::testing::Combine(::testing::Values(Case{200, 7, 1, 0, false}, Case{200, 7, 1, 1, false},
                                         Case{200, 7, 1, 3, true}, Case{200, 7, 1, 10, false},
                                         Case{150, 3, 0, 4, false}, Case{150, 15, 2, 3, false},
                                         Case{150, 33, 3, 2, true}, Case{150, 41, 6, 2, false},
                                         Case{600, 201, 1, 3, false}, Case{300, 299, 2, 2, false},
                                         Case{120, 9, 1, 3, false, true}, Case{40, 41, 1, 2, false}),
                       ::testing::ValuesIn(kVectorTargets)));

// The quick start's example with half-window 3 and 10 rounds: each window's own median leaves the
// outliers' neighbours where they were, the whole curve's damps them to what the classic method
// gives (R's lowess(x, y, f = 7/45, iter = 10, delta = 0) there: 3.3143142450060679 at X = 2.5,
// 3.9260856475653796 at X = 3.5).
TEST(SmoothLocalReweighted, WholeCurveIsTheClassicMethodOnTheQuickStartExample) {
    const std::vector<double> y{2.317, 2.482,  2.948, 2.621, 3.120,  3.090,  12.812, 4.252, 3.857,
                                4.685, 4.747,  4.651, 4.387, -2.093, -1.604, 5.224,  5.620, 5.757,
                                6.155, 5.640,  6.284, 6.467, 17.543, 6.210,  6.134,  6.630, 6.449,
                                6.486, 6.836,  6.429, 5.926, 14.898, 6.017,  6.660,  6.499, 6.222,
                                6.318, -2.537, 6.200, 6.427, 5.985,  6.155,  6.153,  6.057, 5.352};
    const std::vector<double> lowess{
        2.353642859562604,  2.5246342910766582, 2.6922672702457882, 2.8662303613686504, 2.9837769874220958,
        3.3143142450060679, 3.6240555807309396, 3.9260856475653796, 4.2717172653431899, 4.4560025639466314,
        4.5921333599700249, 4.5795190810491189, 4.4067988670653939, 4.7366230076383831, 4.9602256248354051,
        5.2549069653428653, 5.5420401556618852, 5.7652279311917978, 5.8941525409815156, 6.0531579730419027,
        6.2073585967754514, 6.3023830642143661, 6.3011621126619257, 6.2739890007317047, 6.2970009543106702,
        6.396395850087389,  6.506292505438279,  6.564730976772414,  6.5000189458517603, 6.3398140142852686,
        6.1591740501368752, 6.1307643823956619, 6.209494110042761,  6.3491957905779088, 6.3977758989444693,
        6.350756064820116,  6.2790916761001139, 6.2765203862341599, 6.2721905701540939, 6.220986250756769,
        6.1800386618933105, 6.1288469027455035, 5.9840758446430895, 5.8105151060095448, 5.6249397156529817};
    std::vector<double> x;
    for (std::size_t i = 0; i < y.size(); ++i) x.push_back(0.5 * static_cast<double>(i));
    const int n = static_cast<int>(y.size());
    std::vector<double> window(y.size()), curve(y.size());
    SmoothLocalReweighted(n, x.data(), y.data(), window.data(), {.window = 7, .degree = 1, .rounds = 10});
    SmoothLocalReweighted(
        n, x.data(), y.data(), curve.data(),
        {.window = 7, .degree = 1, .rounds = 10, .robustWeights = RobustWeights::WholeCurve});
    EXPECT_GT(window[5], 5.0);  // beside the outlier at X = 3
    const double range = 17.543 - -2.537;
    for (std::size_t i = 0; i < y.size(); ++i) EXPECT_NEAR(curve[i], lowess[i], 1e-12 * range) << i;
}

}  // namespace
}  // namespace vantrel

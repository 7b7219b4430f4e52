/*
 * Tests the layer between the fit boxes and the fitting routines. It covers checking typed
 * integers against the box ranges, choosing one of four routines from the mode and the sign of the
 * robust count, refusing fits that lack points, and RunFit, which refuses a fit or runs the chosen
 * routine, counts the values it could not compute and gives the reason. RunFit's results are
 * compared bit for bit with direct calls to the routines, so it has to pass the same arguments.
 * The failure tests fix the exact reason text for singular, overflowing, badly conditioned and
 * non-finite input. A FitProgress checks that a stop before the fit leaves the caller's array
 * alone.
 */
#include "core/fitting/FitRequest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/numeric/RobustPolyFit.h"
#include "core/smoothing/SmoothLocalReweighted.h"
#include "core/smoothing/SmoothLocalRobust.h"
#include "core/text/MessageFormat.h"
#include "core/text/Strings.h"
#include "support/SameBits.h"
#include "support/TestUtil.h"

namespace vantrel {
namespace {

using test::Texts;

// CheckIntegerText returns a message when the text is refused and nullopt when it is accepted,
// writing the parsed value through its reference; with a null range any integer passes, even -50,
// and text that is not an integer gets the plain prompt.
TEST(CheckIntegerText, MessagesNameTheBoxBounds) {
    int value = 0;
    EXPECT_EQ("Please enter an integer between 0 and 6.",
              CheckIntegerText("7", &kDegreeRange, value).value());
    EXPECT_EQ("Please enter an integer between 1 and 5000.",
              CheckIntegerText("0", &kHalfWindowRange, value).value());
    EXPECT_EQ("Please enter an integer between 0 and 9.",
              CheckIntegerText("10", &kSymbolRange, value).value());
    EXPECT_EQ(strings::kEnterInteger, CheckIntegerText("x", nullptr, value).value());
    EXPECT_FALSE(CheckIntegerText("-50", nullptr, value).has_value());
    EXPECT_EQ(-50, value);
    // 0 is the lower bound of the degree range, so the bounds are inclusive.
    EXPECT_FALSE(CheckIntegerText("0", &kDegreeRange, value).has_value());
    EXPECT_EQ(0, value);
}

// These defaults matter elsewhere: FitRefusal below relies on smoothing mode with half-window 3 in
// a freshly built FitParameters.
TEST(FitParameters, StartValues) {
    const FitParameters start;
    EXPECT_EQ(kModeSmooth, start.nMode);
    EXPECT_EQ(1, start.nDegree);
    EXPECT_EQ(3, start.nHalfWindow);
    EXPECT_EQ(10, start.nRobustIter);
}

// Any nonzero mode, even -1, selects a polynomial routine, and zero selects smoothing; a negative
// robust count selects the robust variant, and zero or a positive count selects the reweighted
// one.
TEST(ChooseRoutine, ModeAndSignOfRobustCount) {
    const struct {
        int mode;
        int robust;
        FitRoutine routine;
    } cases[] = {
        {1, 0, FitRoutine::PolynomialReweighted},  {1, 10, FitRoutine::PolynomialReweighted},
        {1, -1, FitRoutine::PolynomialRobust},     {2, -50, FitRoutine::PolynomialRobust},
        {-1, 3, FitRoutine::PolynomialReweighted}, {0, 0, FitRoutine::SmoothReweighted},
        {0, 10, FitRoutine::SmoothReweighted},     {0, -1, FitRoutine::SmoothRobust},
    };
    for (const auto& c : cases) {
        FitParameters parameters;
        parameters.nMode = c.mode;
        parameters.nRobustIter = c.robust;
        EXPECT_EQ(c.routine, ChooseRoutine(parameters)) << c.mode << " " << c.robust;
    }
    // The smoothing window is 2h + 1 points: half-window 3 gives 7, and 5000 gives 10001.
    EXPECT_EQ(7, WindowLength(3));
    EXPECT_EQ(10001, WindowLength(5000));
}

// Refusal is decided before any fit: zero points gives the no-points message in either mode,
// smoothing needs at least WindowLength(h) points, and the message says is rather than are for a
// single point.
TEST(FitRefusal, NoPointsAndTooFewForTheWindow) {
    FitParameters smooth;
    EXPECT_EQ(strings::kNoPointsLoaded, FitRefusal(smooth, 0).value());
    EXPECT_EQ("Smoothing needs at least 7 points for half-window 3, but only 6 are loaded.",
              FitRefusal(smooth, 6).value());
    EXPECT_EQ("Smoothing needs at least 7 points for half-window 3, but only 1 is loaded.",
              FitRefusal(smooth, 1).value());
    EXPECT_FALSE(FitRefusal(smooth, 7).has_value());
    smooth.nHalfWindow = 5000;
    EXPECT_EQ("Smoothing needs at least 10001 points for half-window 5000, but only 9999 are loaded.",
              FitRefusal(smooth, 9999).value());

    // Polynomial mode ignores the half-window, so one point passes, but a degree outside 0 to 6 is
    // refused with the same message CheckIntegerText gives.
    FitParameters polynomial;
    polynomial.nMode = kModePolynomial;
    polynomial.nHalfWindow = 5000;  // not used in polynomial mode
    EXPECT_FALSE(FitRefusal(polynomial, 1).has_value());
    EXPECT_EQ(strings::kNoPointsLoaded, FitRefusal(polynomial, 0).value());
    polynomial.nDegree = 7;
    EXPECT_EQ("Please enter an integer between 0 and 6.", FitRefusal(polynomial, 100).value());
}

// Irregular X with two outliers: every routine and its arguments give visibly different results.
struct Sample {
    std::vector<double> x, y;
    // Forty points: X is jittered by a sine so the spacing is uneven, Y is a quadratic plus a
    // cosine ripple, and 15 is added at i = 11 and i = 27 as outliers.
    Sample() {
        for (int i = 0; i < 40; ++i) {
            const double xi = i + 0.3 * std::sin(i * 1.7);
            x.push_back(xi);
            y.push_back(0.02 * xi * xi - 0.5 * xi + std::cos(i * 2.3) + (i == 11 || i == 27 ? 15.0 : 0.0));
        }
    }
    int n() const { return static_cast<int>(x.size()); }
};

// Calls each routine as RunFit is expected to: smoothing gets a window of 2h + 1 rather than h,
// the two robust routines get no round count, and the polynomial coefficients are thrown away
// here.
std::vector<double> Direct(const Sample& s, FitRoutine routine, int degree, int h, int rounds) {
    std::vector<double> fitted(s.x.size());
    double coefficients[kMaxCoefficients];
    switch (routine) {
        case FitRoutine::PolynomialReweighted:
            FitPolynomialReweighted(s.n(), s.x.data(), s.y.data(), fitted.data(), coefficients, degree,
                                    rounds);
            break;
        case FitRoutine::PolynomialRobust:
            FitPolynomialRobust(s.n(), s.x.data(), s.y.data(), fitted.data(), coefficients, degree);
            break;
        case FitRoutine::SmoothReweighted:
            SmoothLocalReweighted(s.n(), s.x.data(), s.y.data(), fitted.data(),
                                  {.window = 2 * h + 1, .degree = degree, .rounds = rounds});
            break;
        case FitRoutine::SmoothRobust:
            SmoothLocalRobust(s.n(), s.x.data(), s.y.data(), fitted.data(), 2 * h + 1, degree);
            break;
    }
    return fitted;
}

using test::SameBits;

TEST(RunFit, CallsTheChosenRoutineWithItsArguments) {
    const Sample s;
    const struct {
        int mode, degree, h, robust;
        FitRoutine routine;
    } cases[] = {
        {1, 3, 9, 0, FitRoutine::PolynomialReweighted}, {1, 2, 9, 4, FitRoutine::PolynomialReweighted},
        {1, 2, 9, -1, FitRoutine::PolynomialRobust},    {0, 1, 3, 10, FitRoutine::SmoothReweighted},
        {0, 2, 5, 0, FitRoutine::SmoothReweighted},     {0, 1, 4, -7, FitRoutine::SmoothRobust},
        {0, 2, 6, -1, FitRoutine::SmoothRobust},
    };
    for (const auto& c : cases) {
        const FitParameters parameters{c.mode, c.degree, c.h, c.robust};
        std::vector<double> fitted(s.x.size());
        const FitOutcome outcome = RunFit(parameters, s.n(), s.x.data(), s.y.data(), fitted.data());
        EXPECT_FALSE(outcome.refused);
        EXPECT_EQ(c.routine, outcome.routine);
        EXPECT_TRUE(SameBits(Direct(s, c.routine, c.degree, c.h, c.robust), fitted))
            << c.mode << " " << c.degree << " " << c.h << " " << c.robust;
        EXPECT_EQ(0, outcome.nonFinite);
        EXPECT_TRUE(outcome.messages.empty());
        // Polynomial mode returns degree + 1 coefficients (degree 3 gives 4), and smoothing
        // returns none.
        EXPECT_EQ(c.mode != 0 ? static_cast<std::size_t>(c.degree + 1) : 0u, outcome.coefficients.size());
    }
}

// Each routine through RunFit: a progress object that is never stopped changes nothing; one
// stopped before the fit gives a cancelled outcome with nothing written and nothing to show.
TEST(RunFit, ProgressAndStop) {
    const Sample s;
    // One case per routine: poly reweighted, poly robust, smooth reweighted and smooth robust, in
    // that order.
    const FitParameters cases[] = {{1, 3, 3, 4}, {1, 2, 3, -1}, {0, 2, 3, 3}, {0, 1, 3, -1}};
    for (const FitParameters& parameters : cases) {
        SCOPED_TRACE(static_cast<int>(ChooseRoutine(parameters)));
        std::vector<double> plain(s.x.size()), watched(s.x.size());
        // The reference run has no progress object; each later run passes the same trailing true,
        // so its results text and statistics can be compared with this one.
        const FitOutcome expected = RunFit(parameters, s.n(), s.x.data(), s.y.data(), plain.data(), true);
        FitProgress progress;
        const FitOutcome outcome =
            RunFit(parameters, s.n(), s.x.data(), s.y.data(), watched.data(), true, &progress);
        EXPECT_FALSE(outcome.cancelled);
        EXPECT_TRUE(SameBits(plain, watched));
        EXPECT_EQ(expected.resultsText, outcome.resultsText);
        EXPECT_EQ(expected.statistics.has_value(), outcome.statistics.has_value());
        // Written straight into the caller's array, for a caller that drops it on a stop.
        std::vector<double> direct(s.x.size());
        // StopLeaves::Anything lets RunFit write straight into the caller's array; when no stop
        // comes, the bits and text must still match the plain run.
        const FitOutcome directOutcome = RunFit(parameters, s.n(), s.x.data(), s.y.data(), direct.data(),
                                                true, &progress, StopLeaves::Anything);
        EXPECT_FALSE(directOutcome.cancelled);
        EXPECT_TRUE(SameBits(plain, direct));
        EXPECT_EQ(expected.resultsText, directOutcome.resultsText);

        FitProgress stopped;
        stopped.RequestStop();
        // Filled with -7.5 so that any write by the stopped fit would show.
        std::vector<double> untouched(s.x.size(), -7.5);
        const FitOutcome cancelled =
            RunFit(parameters, s.n(), s.x.data(), s.y.data(), untouched.data(), true, &stopped);
        EXPECT_TRUE(cancelled.cancelled);
        EXPECT_FALSE(cancelled.refused);
        EXPECT_TRUE(SameBits(std::vector<double>(s.x.size(), -7.5), untouched));
        EXPECT_TRUE(cancelled.messages.empty());
        EXPECT_TRUE(cancelled.coefficients.empty());
        EXPECT_TRUE(cancelled.resultsText.empty());
        EXPECT_FALSE(cancelled.statistics.has_value());
        // With Anything the stopped fit may leave the array in any state, so only the outcome is
        // checked here, not the array.
        const FitOutcome dropped = RunFit(parameters, s.n(), s.x.data(), s.y.data(), untouched.data(), true,
                                          &stopped, StopLeaves::Anything);
        EXPECT_TRUE(dropped.cancelled);
        EXPECT_TRUE(dropped.messages.empty());
        EXPECT_FALSE(dropped.statistics.has_value());
    }
}

// A negative robust count only selects the robust routine; its size is not passed on, so -1 and
// -50 give the same bits.
TEST(RunFit, RobustCountValueNotPassed) {
    const Sample s;
    std::vector<double> one(s.x.size()), fifty(s.x.size());
    RunFit({0, 1, 3, -1}, s.n(), s.x.data(), s.y.data(), one.data());
    RunFit({0, 1, 3, -50}, s.n(), s.x.data(), s.y.data(), fifty.data());
    EXPECT_TRUE(SameBits(one, fifty));
}

// Y is exactly 1 + 2x - 0.5x², so degree 2 returns 1, 2, -0.5, lowest power first, one per line,
// each ended by CR LF.
TEST(RunFit, PolynomialCoefficientText) {
    std::vector<double> x, y;
    for (int i = 0; i < 10; ++i) {
        x.push_back(i);
        y.push_back(1.0 + 2.0 * i - 0.5 * i * i);
    }
    std::vector<double> fitted(10);
    const FitOutcome quadratic = RunFit({1, 2, 3, 0}, 10, x.data(), y.data(), fitted.data());
    EXPECT_EQ("1\r\n2\r\n-0.5\r\n", quadratic.resultsText);
    EXPECT_NEAR(y[9], fitted[9], 1e-9);

    // Degree 0 gives a single coefficient, written in the Coefficient number style.
    const FitOutcome constant = RunFit({1, 0, 3, 0}, 10, x.data(), y.data(), fitted.data());
    EXPECT_EQ(1u, constant.coefficients.size());
    EXPECT_EQ(FormatValue(constant.coefficients[0], NumberStyle::Coefficient) + "\r\n", constant.resultsText);

    // Degree 6 has seven coefficients and so seven line ends.
    const FitOutcome sixth = RunFit({1, 6, 3, 0}, 10, x.data(), y.data(), fitted.data());
    EXPECT_EQ(7, std::count(sixth.resultsText.begin(), sixth.resultsText.end(), '\n'));

    // Smoothing has no coefficients, so its results text is empty.
    const FitOutcome smooth = RunFit({0, 2, 3, 0}, 10, x.data(), y.data(), fitted.data());
    EXPECT_EQ("", smooth.resultsText);
    EXPECT_TRUE(smooth.coefficients.empty());
}

// All five X are equal, which makes the degree 2 system singular: every fitted value is
// non-finite, and each of the three coefficients is written as nan.
TEST(RunFit, ValuesThatCannotBeComputedAreCountedWithTheReason) {
    const std::vector<double> x{1, 1, 1, 1, 1}, y{1, 2, 3, 4, 5};
    std::vector<double> fitted(5);
    const FitOutcome polynomial = RunFit({1, 2, 3, 0}, 5, x.data(), y.data(), fitted.data());
    EXPECT_EQ(5, polynomial.nonFinite);
    EXPECT_EQ(
        std::vector<std::string>{"5 of 5 fitted values could not be computed. The least-squares system is "
                                 "singular: too few distinct X values for this degree."},
        Texts(polynomial.messages));
    EXPECT_EQ("nan\r\nnan\r\nnan\r\n", polynomial.resultsText);

    // Degree 6 on windows of 5 points: more coefficients than points.
    std::vector<double> xs, ys;
    // Twelve points with Y cycling 0, 1, 2; half-window 2 gives windows of 5 points, only 3 of
    // them weighted, too few for the 7 coefficients of degree 6.
    for (int i = 0; i < 12; ++i) {
        xs.push_back(i);
        ys.push_back(i % 3);
    }
    std::vector<double> smoothed(12);
    const FitOutcome smooth = RunFit({0, 6, 2, 0}, 12, xs.data(), ys.data(), smoothed.data());
    EXPECT_GT(smooth.nonFinite, 0);
    EXPECT_EQ(
        std::vector<std::string>{NotComputedMessage(
            smooth.nonFinite, 12,
            "Each local fit has weight on only 3 of its 5 points (the window's two outermost points get "
            "weight 0), and degree 6 needs 7. Use Half-window 4 or more, or Degree 2 or less.")},
        Texts(smooth.messages));
    // NotComputedMessage puts the count and the total in front of the reason it is given, as this
    // literal spells out for 12 of 12.
    EXPECT_EQ(
        "12 of 12 fitted values could not be computed. The local fits there are singular: raise the "
        "half-window or lower the degree.",
        NotComputedMessage(12, 12, strings::kSmoothingSingular));
}

// Local fits with fewer points of weight than the degree needs: the message says which Half-window
// or Degree would do, and no statistic is shown as if it had been computed.
TEST(RunFit, TooFewWeightedPointsWithdrawTheStatistics) {
    std::vector<double> x, y;
    for (int i = 0; i < 45; ++i) {
        x.push_back(0.5 * i);
        y.push_back(2.0 + 0.5 * x.back() + (i % 4 == 1 ? 3.0 : 0.0));
    }
    // A window of 2h + 1 points has 2h - 1 weighted points, and degree d needs d + 1: h = 1 gives
    // 1 for degree 1's 2, so the message proposes h = 2 or degree 0; h = 2 gives 3 for degree 4's
    // 5, so it proposes h = 3 or degree 2.
    const struct {
        int halfWindow, degree;
        const char* reason;
    } cases[] = {
        {1, 1,
         "Each local fit has weight on only 1 of its 3 points (the window's two outermost points get weight "
         "0), "
         "and degree 1 needs 2. Use Half-window 2 or more, or Degree 0."},
        {2, 4,
         "Each local fit has weight on only 3 of its 5 points (the window's two outermost points get weight "
         "0), "
         "and degree 4 needs 5. Use Half-window 3 or more, or Degree 2 or less."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        std::vector<double> fitted(45);
        const FitOutcome outcome =
            RunFit({0, c.degree, c.halfWindow, 0}, 45, x.data(), y.data(), fitted.data(), true);
        ASSERT_GT(outcome.nonFinite, 0);
        EXPECT_EQ(std::vector<std::string>{NotComputedMessage(outcome.nonFinite, 45, c.reason)},
                  Texts(outcome.messages));
        // The statistics are still returned, but every figure is NaN and notComputed holds the
        // count message followed by the reason.
        ASSERT_TRUE(outcome.statistics.has_value());
        const FitStatistics& s = *outcome.statistics;
        EXPECT_EQ(s.notComputed,
                  FormatMessage(strings::kStatsMissingValues, outcome.nonFinite, 45) + " " + c.reason);
        for (double figure :
             {s.residualSd, s.rSquared, s.adjustedRSquared, s.residualDf, s.equivalentParameters})
            EXPECT_TRUE(std::isnan(figure));
        EXPECT_TRUE(std::all_of(s.se.begin(), s.se.end(), [](double v) { return std::isnan(v); }));
        // The box and --stats say so instead of showing nan or an R² of 1.
        const std::string text = StatisticsText(s, LineEnd::Lf);
        EXPECT_EQ("n: " + std::to_string(s.n) + "\nStatistics not computed:\n" + s.notComputed + "\n", text);
        // The Half-window it proposes works.
        const int wider = c.halfWindow + 1;
        const FitOutcome better =
            RunFit({0, c.degree, wider, 0}, 45, x.data(), y.data(), fitted.data(), true);
        EXPECT_EQ(0, better.nonFinite);
        EXPECT_TRUE(better.statistics->notComputed.empty());
    }
}

// The reason given is the true one: distinct X are counted before they are blamed, overflow and
// bad conditioning are named as such, each for every polynomial routine.
TEST(RunFit, PolynomialFailureGivesTheTrueReason) {
    struct Case {
        const char* name;
        std::vector<double> x, y;
        int degree;
        std::string reason;
    };
    std::vector<Case> cases;
    {
        // Y near 1e307 is finite, but the fit's arithmetic on it leaves the double range, so the
        // reason must be overflow rather than singularity.
        Case huge{"Y about 1e307", {}, {}, 1, strings::kFitOverflow};
        for (int i = 0; i < 50; ++i) {
            huge.x.push_back(i);
            huge.y.push_back(1e307 * (1 + 0.01 * (i % 7)));
        }
        cases.push_back(huge);
    }
    {
        // Two clusters of ten X, near 0 and near 10000, give enough distinct X for degree 6, but
        // the system is too badly conditioned; the lower degree offered, 3 here, comes from
        // RunFit.
        Case gap{"a gap in X",
                 {},
                 {},
                 6,
                 "The least-squares system is too badly conditioned for degree 6: try degree 3 or lower."};
        for (int i = 0; i < 10; ++i) {
            gap.x.push_back(i);
            gap.x.push_back(1e4 + i);
        }
        std::sort(gap.x.begin(), gap.x.end());
        for (const double v : gap.x) gap.y.push_back(std::fmod(v, 5) * 0.3);
        cases.push_back(gap);
    }
    {
        // Twenty X close together and one at 1e5 are also badly conditioned, and here the degree
        // offered drops to 2.
        Case far{"one distant X",
                 {},
                 {},
                 6,
                 "The least-squares system is too badly conditioned for degree 6: try degree 2 or lower."};
        for (int i = 0; i < 20; ++i) far.x.push_back(i);
        far.x.push_back(1e5);
        for (const double v : far.x) far.y.push_back(std::fmod(v, 3) * 0.5);
        cases.push_back(far);
    }
    {
        // The span fits a double, its square does not.
        Case wide{"X over +-8e307", {}, {}, 1, strings::kFitOverflow};
        // Steps of 8e306 from -8e307, so i = 20 lands on +8e307 and the points reach both ends.
        for (int i = 0; i <= 20; ++i) {
            wide.x.push_back(-8e307 + i * 8e306);
            wide.y.push_back(i % 3);
        }
        cases.push_back(wide);
    }
    // Too few distinct X for the degree gives the singular reason: one distinct X for degree 1,
    // two for degree 2.
    cases.push_back({"all X equal", {2, 2, 2, 2}, {1, 2, 3, 4}, 1, strings::kPolynomialSingular});
    cases.push_back(
        {"two distinct X for degree 2", {1, 1, 2, 2}, {1, 2, 3, 4}, 2, strings::kPolynomialSingular});
    // A NaN or an infinity in either column gives the not-finite reason, not a singular or
    // overflow one.
    cases.push_back({"nan in Y", {1, 2, 3, 4}, {1, NAN, 3, 4}, 1, strings::kPointsNotFinite});
    cases.push_back({"inf in X", {1, 2, INFINITY, 4}, {1, 2, 3, 4}, 1, strings::kPointsNotFinite});
    for (const Case& c : cases) {
        // Each case runs reweighted with 0 and 3 rounds and robust with -1, so all three
        // polynomial paths must give the same reason.
        for (const int robust : {0, 3, -1}) {
            SCOPED_TRACE(std::string(c.name) + ", robust " + std::to_string(robust));
            const int n = static_cast<int>(c.x.size());
            std::vector<double> fitted(c.x.size());
            const FitOutcome outcome =
                RunFit({1, c.degree, 3, robust}, n, c.x.data(), c.y.data(), fitted.data());
            ASSERT_GT(outcome.nonFinite, 0);
            EXPECT_EQ(std::vector<std::string>{NotComputedMessage(outcome.nonFinite, n, c.reason)},
                      Texts(outcome.messages));
        }
    }
}

// Smoothing X whose distances overflow when raised to the local fits' powers: the reason is the
// overflow, for every smoother, not a window to widen.
TEST(RunFit, SmoothingOverflowIsNamed) {
    // The same X span as the wide polynomial case; degree 1 smoothing on 7-point windows must name
    // the overflow and must not suggest a wider window.
    std::vector<double> x, y;
    for (int i = 0; i <= 20; ++i) {
        x.push_back(-8e307 + i * 8e306);
        y.push_back(i % 3);
    }
    for (const int robust : {0, 3, -1}) {
        SCOPED_TRACE(robust);
        std::vector<double> fitted(x.size());
        const FitOutcome outcome = RunFit({0, 1, 3, robust}, 21, x.data(), y.data(), fitted.data());
        ASSERT_GT(outcome.nonFinite, 0);
        EXPECT_EQ(std::vector<std::string>{NotComputedMessage(outcome.nonFinite, 21, strings::kFitOverflow)},
                  Texts(outcome.messages));
    }
}

// Robust smoothing where no local fit can be made: the values that could not be computed are
// counted with their reason, never the input Y shown as a fit.
TEST(RunFit, RobustSmoothingWithoutLocalFitsCountsItsValues) {
    const double nan = std::nan("");
    const struct {
        const char* name;
        std::vector<double> x;
        const char* reason;
    } cases[] = {
        {"all X equal", std::vector<double>(10, 1.0), strings::kSmoothingTooFewDistinctX},
        {"NaN in X", {1, 2, 3, nan, 5, 6, 7, 8, 9, 10}, strings::kPointsNotFinite},
    };
    const std::vector<double> y{1, 5, 2, 8, 3, 9, 4, 7, 6, 0};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> fitted(10);
        // Robust smoothing at degree 1 with half-window 2: ten points pass the refusal check
        // (window 5), so the failure comes from the local fits and is reported with its own
        // reason.
        const FitOutcome outcome = RunFit({0, 1, 2, -1}, 10, c.x.data(), y.data(), fitted.data());
        ASSERT_GT(outcome.nonFinite, 0);
        EXPECT_EQ(std::vector<std::string>{NotComputedMessage(outcome.nonFinite, 10, c.reason)},
                  Texts(outcome.messages));
    }
}

// Three points are fewer than the 7 that half-window 3 needs, so RunFit refuses before any routine
// runs and the -7 markers stay.
TEST(RunFit, RefusedFitWritesNothing) {
    const std::vector<double> x{1, 2, 3}, y{1, 2, 3};
    std::vector<double> fitted{-7, -7, -7};
    const FitOutcome outcome = RunFit({0, 1, 3, 10}, 3, x.data(), y.data(), fitted.data());
    EXPECT_TRUE(outcome.refused);
    EXPECT_EQ(
        std::vector<std::string>{
            "Smoothing needs at least 7 points for half-window 3, but only 3 are loaded."},
        Texts(outcome.messages));
    EXPECT_EQ((std::vector<double>{-7, -7, -7}), fitted);
}

}  // namespace
}  // namespace vantrel

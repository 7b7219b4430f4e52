/*
 * Tests FitState, which holds the loaded points, the shown fit with its band, and the arrays a new
 * fit is computed into. A fit takes two calls: ComputeFit works apart from the shown arrays and
 * returns a ComputedFit, and ShowFit installs it. The shown values and their pointers therefore
 * stay fixed until ShowFit, and a refused or cancelled fit leaves them as they were. A successful
 * load replaces the points and withdraws the fit; an unchanged or failed load keeps both.
 * ParameterLeft and ModeClicked report whether a shown fit should be withdrawn, and ResetFit hides
 * the fit without dropping its values.
 */
#include "core/fitting/FitState.h"

#include <gtest/gtest.h>

#include "core/text/Strings.h"
#include "support/SameBits.h"
#include "support/TestUtil.h"

namespace vantrel {
namespace {

using test::Texts;

// Builds a load outcome marked Loaded that holds the given columns.
LoadOutcome Loaded(std::vector<double> x, std::vector<double> y) {
    LoadOutcome outcome;
    outcome.status = LoadStatus::Loaded;
    outcome.x = std::move(x);
    outcome.y = std::move(y);
    return outcome;
}

// A load outcome with a status and no points, for loads that should leave the state as it was.
LoadOutcome WithStatus(LoadStatus status) {
    LoadOutcome outcome;
    outcome.status = status;
    return outcome;
}

// Polynomial mode, degree 1, robust count 0: a reweighted straight line; the half-window of 3 is
// not used in this mode.
const FitParameters kLine{kModePolynomial, 1, 3, 0};

// The Fit command as the window runs it: compute, then show what was not refused.
FitOutcome Fit(FitState& state, const FitParameters& parameters) {
    ComputedFit computed = state.ComputeFit(parameters);
    // ShowFit is called even for a refused outcome, so FitState itself has to keep what was shown.
    state.ShowFit(computed);
    return computed.outcome;
}

// Four points with their straight line shown.
FitState FourPointsWithTheirLine() {
    FitState state;
    LoadOutcome load = Loaded({0, 1, 2, 3}, {1, 3, 2, 5});
    state.ApplyLoad(load);
    Fit(state, kLine);
    return state;
}

// A fresh state returns null arrays and an empty results text rather than empty buffers.
TEST(FitState, StartsWithNothing) {
    const FitState state;
    EXPECT_EQ(0, state.Items());
    EXPECT_FALSE(state.HasPoints());
    EXPECT_FALSE(state.FitShown());
    EXPECT_EQ(nullptr, state.XValues());
    EXPECT_EQ(nullptr, state.FitValues());
    EXPECT_EQ("", state.ResultsText(LineEnd::CrLf));
}

TEST(FitState, FitWithoutPointsIsRefused) {
    FitState state;
    const FitOutcome outcome = Fit(state, kLine);
    EXPECT_TRUE(outcome.refused);
    EXPECT_EQ(std::vector<std::string>{strings::kNoPointsLoaded}, Texts(outcome.messages));
    EXPECT_FALSE(state.FitShown());
    EXPECT_EQ(nullptr, state.FitValues());
}

TEST(FitState, LoadFitAndWithdraw) {
    FitState state;
    LoadOutcome load = Loaded({1, 3}, {2, 4});
    EXPECT_TRUE(state.ApplyLoad(load));
    EXPECT_EQ(2, state.Items());
    // Without a fit each row is X and Y with six decimals, separated by a tab and ended by the
    // chosen line end.
    EXPECT_EQ("1.000000\t2.000000\r\n3.000000\t4.000000\r\n", state.ResultsText(LineEnd::CrLf));

    const FitOutcome fit = Fit(state, kLine);
    EXPECT_FALSE(fit.refused);
    EXPECT_TRUE(state.FitShown());
    // With a fit shown a third column holds the fitted value; two points lie exactly on a line, so
    // it equals Y.
    EXPECT_EQ("1.000000\t2.000000\t2.000000\n3.000000\t4.000000\t4.000000\n", state.ResultsText(LineEnd::Lf));

    // Retyping the same value keeps the fit; a new value or a mode click withdraws it.
    EXPECT_FALSE(state.ParameterLeft(1, 1));
    EXPECT_TRUE(state.ParameterLeft(1, 2));
    EXPECT_TRUE(state.ModeClicked());
    state.ResetFit();
    EXPECT_FALSE(state.FitShown());
    // With no fit shown there is nothing to withdraw, so both report false, even for a changed
    // value.
    EXPECT_FALSE(state.ParameterLeft(1, 2));
    EXPECT_FALSE(state.ModeClicked());
    // The fitted values still exist but are no longer written.
    EXPECT_NE(nullptr, state.FitValues());
    EXPECT_EQ("1.000000\t2.000000\n3.000000\t4.000000\n", state.ResultsText(LineEnd::Lf));
}

// ResetFit followed by the same Fit gives the same coefficients text and table, so nothing left
// from the first fit carries into the second.
TEST(FitState, FitTwiceShowsTheSameFit) {
    FitState state;
    LoadOutcome load = Loaded({0, 1, 2, 3}, {1, 3, 2, 5});
    state.ApplyLoad(load);
    const FitOutcome first = Fit(state, kLine);
    const std::string firstText = state.ResultsText(LineEnd::Lf);
    state.ResetFit();
    const FitOutcome second = Fit(state, kLine);
    EXPECT_TRUE(state.FitShown());
    EXPECT_EQ(first.resultsText, second.resultsText);
    EXPECT_EQ(firstText, state.ResultsText(LineEnd::Lf));
}

// Smoothing with half-window 3 needs 7 points and only 4 are loaded, so the fit is refused and the
// shown pointer must not move.
TEST(FitState, RefusedFitKeepsTheShownFit) {
    FitState state = FourPointsWithTheirLine();
    const double* shown = state.FitValues();
    const FitOutcome refused = Fit(state, {kModeSmooth, 1, 3, 10});
    EXPECT_TRUE(refused.refused);
    EXPECT_TRUE(state.FitShown());
    EXPECT_EQ(shown, state.FitValues());
}

TEST(FitState, ComputingChangesNothingUntilShown) {
    FitState state = FourPointsWithTheirLine();
    const double* shown = state.FitValues();
    const std::vector<double> shownValues(shown, shown + 4);
    const double* shownLower = state.LowerValues();

    ComputedFit quadratic = state.ComputeFit({kModePolynomial, 2, 3, 0});
    ASSERT_FALSE(quadratic.outcome.refused);
    ASSERT_EQ(4u, quadratic.fitted.size());
    // The quadratic differs from the line on these points, so a write into the shown array would
    // be detected.
    EXPECT_NE(shownValues, quadratic.fitted);
    EXPECT_TRUE(state.FitShown());
    EXPECT_EQ(shown, state.FitValues()) << "the graph may still draw the shown fit";
    EXPECT_EQ(shownValues, std::vector<double>(shown, shown + 4));
    EXPECT_EQ(shownLower, state.LowerValues());

    const std::vector<double> expected = quadratic.fitted;
    ASSERT_TRUE(quadratic.outcome.statistics);
    const std::vector<double> expectedLower = quadratic.outcome.statistics->lower;
    // After ShowFit the state's arrays hold the computed values and band; only their contents are
    // compared, not their addresses.
    state.ShowFit(quadratic);
    EXPECT_TRUE(state.FitShown());
    EXPECT_EQ(expected, std::vector<double>(state.FitValues(), state.FitValues() + 4));
    EXPECT_EQ(expectedLower, std::vector<double>(state.LowerValues(), state.LowerValues() + 4));
}

// Once fits have been shown and replaced, a new fit works in the arrays they left: never in the
// shown ones, which the graph draws until the new fit is shown, and with the figures a first fit
// gives.
TEST(FitState, LaterFitsLeaveTheShownArraysAndGiveTheFiguresOfAFirstFit) {
    // Five fits in turn, mixing modes and robust counts, so later fits run in arrays that earlier
    // fits left behind.
    const std::vector<double> x = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    const std::vector<double> y = {1, 3, 2, 5, 4, 6, 9, 7, 8, 12, 10, 13};
    FitState state;
    LoadOutcome load = Loaded(x, y);
    state.ApplyLoad(load);
    const FitParameters fits[] = {{kModeSmooth, 2, 2, 0},
                                  {kModePolynomial, 2, 3, 0},
                                  {kModeSmooth, 1, 3, 2},
                                  {kModePolynomial, 1, 3, 0},
                                  {kModeSmooth, 1, 2, -1}};
    for (const FitParameters& parameters : fits) {
        SCOPED_TRACE("mode " + std::to_string(parameters.nMode) + " degree " +
                     std::to_string(parameters.nDegree));
        // Before the first fit these pointers are null, and the null ones are skipped below.
        const std::vector<const double*> shown = {state.FitValues(), state.LowerValues(),
                                                  state.UpperValues()};
        std::vector<std::vector<double>> shownValues;
        for (const double* values : shown)
            shownValues.push_back(values == nullptr ? std::vector<double>()
                                                    : std::vector<double>(values, values + 12));
        // Computing must leave every shown array as it was.
        ComputedFit computed = state.ComputeFit(parameters);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (shown[i] == nullptr) continue;
            EXPECT_EQ(shownValues[i], std::vector<double>(shown[i], shown[i] + 12)) << i;
        }
        // A fresh state computes the same request; the later fit must match it bit for bit in
        // values, standard errors and band, so nothing left in reused arrays leaks into them.
        FitState first;
        LoadOutcome again = Loaded(x, y);
        first.ApplyLoad(again);
        const ComputedFit firstFit = first.ComputeFit(parameters);
        EXPECT_TRUE(test::SameBits(firstFit.fitted, computed.fitted));
        ASSERT_TRUE(computed.outcome.statistics && firstFit.outcome.statistics);
        EXPECT_TRUE(test::SameBits(firstFit.outcome.statistics->se, computed.outcome.statistics->se));
        EXPECT_TRUE(test::SameBits(firstFit.outcome.statistics->lower, computed.outcome.statistics->lower));
        EXPECT_TRUE(test::SameBits(firstFit.outcome.statistics->upper, computed.outcome.statistics->upper));
        state.ShowFit(computed);
    }
}

// A fit stopped on request leaves the shown fit, its values and its band as they were.
TEST(FitState, CancelledFitChangesNothing) {
    FitState state = FourPointsWithTheirLine();
    const double* shown = state.FitValues();
    const std::vector<double> shownValues(shown, shown + 4);
    const double* shownLower = state.LowerValues();
    FitProgress progress;
    progress.RequestStop();
    // The progress is stopped before the call, so ComputeFit returns a cancelled outcome with no
    // fitted values, and showing it must change nothing.
    ComputedFit stopped = state.ComputeFit({kModePolynomial, 2, 3, 0}, &progress);
    EXPECT_TRUE(stopped.outcome.cancelled);
    EXPECT_TRUE(stopped.fitted.empty());
    state.ShowFit(stopped);
    EXPECT_TRUE(state.FitShown());
    EXPECT_EQ(shown, state.FitValues());
    EXPECT_EQ(shownValues, std::vector<double>(shown, shown + 4));
    EXPECT_EQ(shownLower, state.LowerValues());
}

TEST(FitState, LoadOutcomes) {
    FitState state;
    LoadOutcome load = Loaded({0, 1, 2}, {1, 3, 2});
    state.ApplyLoad(load);
    Fit(state, kLine);

    // An unchanged load returns false and keeps both the points and the fit.
    LoadOutcome unchanged = WithStatus(LoadStatus::Unchanged);
    EXPECT_FALSE(state.ApplyLoad(unchanged));
    EXPECT_EQ(3, state.Items());
    EXPECT_TRUE(state.FitShown());

    // A new successful load returns true, replaces the points and withdraws the fit.
    LoadOutcome again = Loaded({5, 6}, {7, 8});
    EXPECT_TRUE(state.ApplyLoad(again));
    EXPECT_EQ(2, state.Items());
    EXPECT_FALSE(state.FitShown());
    EXPECT_EQ(5.0, state.XValues()[0]);

    // A refused load keeps the points and the fit: pasted points may exist nowhere else.
    Fit(state, kLine);
    const double* fitted = state.FitValues();
    // Comparing the fitted pointer shows that the fit arrays were not even replaced.
    LoadOutcome failed = WithStatus(LoadStatus::Failed);
    EXPECT_FALSE(state.ApplyLoad(failed));
    EXPECT_EQ(2, state.Items());
    EXPECT_EQ(5.0, state.XValues()[0]);
    EXPECT_EQ(8.0, state.YValues()[1]);
    EXPECT_TRUE(state.FitShown());
    EXPECT_EQ(fitted, state.FitValues());
}

}  // namespace
}  // namespace vantrel

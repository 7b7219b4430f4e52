#include "core/smoothing/SmoothLocalRobust.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

#include "core/numeric/FitFormulas.h"
#include "core/numeric/FitProgress.h"
#include "core/numeric/PolyFit.h"
#include "core/numeric/RobustPolyFit.h"
#include "core/numeric/SmootherRow.h"
#include "core/smoothing/FitRobustLine.h"
#include "core/smoothing/ParallelChunks.h"
#include "core/smoothing/SmoothLocalReweighted.h"
#include "core/smoothing/SmoothingWindow.h"

namespace vantrel {

namespace {

constexpr double kFlatWindow = 1e-20;  // Y spread below which a window is taken as flat
constexpr int kSmoothingMaxFits = 3;   // weighted fits of each robust local or end fit
constexpr double kNotComputed = std::numeric_limits<double>::quiet_NaN();

bool Stopped(const FitProgress* progress) { return progress != nullptr && progress->StopRequested(); }

bool AllFiniteValues(const double* v, std::size_t count) {
    for (std::size_t k = 0; k < count; ++k)
        if (!std::isfinite(v[k])) return false;
    return true;
}

bool AllFiniteValues(const Vec& x, const Vec& y) {
    return AllFiniteValues(x.data(), x.size()) && AllFiniteValues(y.data(), y.size());
}

// RobustPolyFit as the smoother uses it: at most 3 weighted fits, succeeding only with
// degree + 1 finite coefficients. A stretch holding a non-finite value cannot give them and is
// not fitted at all.
bool RobustStretchFit(const Vec& x, const Vec& y, int degree, Vec& fitted) {
    if (!AllFiniteValues(x, y)) return false;
    fitted.assign(x.size(), 0.0);
    double scale = 0.0;
    const Vec coefficients = RobustPolyFit(x, y, degree, fitted, scale, kSmoothingMaxFits);
    return AllFinite(coefficients, static_cast<std::size_t>(degree) + 1);
}

// The robust local fit of a window: the robust line for degree 1, RobustPolyFit otherwise.
bool RobustLocalFit(const Vec& x, const Vec& y, int degree, Vec& fitted) {
    if (degree != 1) return RobustStretchFit(x, y, degree, fitted);
    if (!AllFiniteValues(x, y)) return false;
    return AllFinite(FitRobustLine(x, y, fitted, kRobustLineCutoff, kRobustLineToleranceFactor), 2);
}

// The working vectors of one interior point, reused from one point to the next.
struct Interior {
    Interior(int d, bool r) : degree(d), wantRow(r) {}
    int degree;
    bool wantRow;  // work out the smoother row of each final fit too
    Vec g, values, fitted, residual, weights, t;
    bool hasRow = false;  // of the last attempt
    SmootherRowFigures row;
};

// Steps 6 to 9 for the target at element c of a successful window: robustness weights from
// the local fit's residuals, distance weights on a slightly widened scale, and the constant
// term of the final weighted fit in X measured from the target.
double FinalValue(Interior& w, std::size_t c) {
    const std::size_t length = w.g.size();
    const Vec& g = w.g;
    w.residual.resize(length);
    for (std::size_t k = 0; k < length; ++k) w.residual[k] = w.values[k] - w.fitted[k];

    double s = BiweightScale(w.residual);
    if (s < kMinScale) {
        double total = 0.0;
        for (std::size_t k = 0; k < length; ++k) total += std::fabs(w.residual[k]);
        s = total / kMeanAbsoluteDivisor / static_cast<double>(length);
    }
    const double gap = ((g[1] - g[0]) + (g[c] - g[c - 1])) / 2.0;
    const double scale = std::max(g[c] - g[0], g[length - 1] - g[c]) + gap;

    w.weights.resize(length);
    const double cutoff = BisquareCutoff(s);
    for (std::size_t k = 0; k < length; ++k) {
        const double robustness = s < kMinScale ? 1.0 : BisquareWeightOrNaN(w.residual[k] / cutoff);
        w.weights[k] = robustness * TricubeWeight(Abs(g[k] / scale));
    }
    const double total = sum(w.weights);
    for (std::size_t k = 0; k < length; ++k) w.weights[k] = w.weights[k] / total;

    const VariableChange change = ChangeOfVariable(g, 0.0);
    ToScaledVariable(g, change, w.t);
    const Vec c0 = PolyFit(w.t, w.values, w.degree, w.weights);
    // A singular final fit leaves the point where the robust local fit put it.
    if (!AllFinite(c0, static_cast<std::size_t>(w.degree) + 1)) return w.fitted[c];
    // The target sits at t = 0, so its value is the constant term.
    if (w.wantRow) w.hasRow = SmootherRow(w.t.data(), w.weights.data(), length, w.degree, 0.0, c, w.row);
    return c0[0];
}

enum class Attempt : unsigned char { Flat, Fitted, Failed };

// One attempt at point i with half-width c: steps 2 to 4, and 6 to 9 when the robust local
// fit succeeds. value receives the point's value unless the attempt failed.
Attempt TryPoint(const Vec& X, const Vec& Y, std::size_t i, std::size_t c, Interior& w, double& value) {
    w.hasRow = false;
    const std::size_t length = 2 * c + 1;
    const std::size_t first = i - c;
    w.g.resize(length);
    for (std::size_t k = 0; k < length; ++k) w.g[k] = X[first + k] - X[i];
    w.values.assign(Y.data() + first, length);
    if (std::fabs(max(w.values) - min(w.values)) < kFlatWindow) {
        value = w.values[0];
        return Attempt::Flat;
    }
    if (!RobustLocalFit(w.g, w.values, w.degree, w.fitted)) return Attempt::Failed;
    value = FinalValue(w, c);
    return Attempt::Fitted;
}

// Below this many window points over all interior points a second thread costs more than it saves.
constexpr double kWorkPerThread = 50000.0;

// The first attempt of every interior point at the starting half-width, on all cores. Points
// depend on each other only through C, which changes only where an attempt fails, so the
// sequential pass takes these results wherever C still is h, and they are the ones it would
// have computed itself.
struct FirstAttempts {
    std::vector<double> value;
    std::vector<Attempt> outcome;
    SmootherRows rows;  // when asked for
};

FirstAttempts AttemptAll(const Vec& X, const Vec& Y, std::size_t h, int degree, int most, bool wantRows,
                         FitProgress* progress) {
    const std::size_t count = X.size();
    FirstAttempts first;
    first.value.assign(count, 0.0);
    first.outcome.assign(count, Attempt::Failed);
    if (wantRows) first.rows.Reset(count);
    const std::size_t begin = h;
    const std::size_t end = count - h;  // points begin .. end - 1 have a full window
    if (end <= begin) return first;
    const double work = static_cast<double>(end - begin) * static_cast<double>(2 * h + 1);
    const unsigned parts = smoothing_detail::ThreadsFor(work, kWorkPerThread, most);
    std::vector<Interior> spaces(parts, Interior(degree, wantRows));
    const std::size_t chunk =
        std::clamp<std::size_t>((end - begin) / (32 * static_cast<std::size_t>(parts)), 1, 64);
    smoothing_detail::ForEachChunk(
        begin, end, chunk, parts,
        [&](unsigned thread, std::size_t from, std::size_t to) {
            for (std::size_t i = from; i < to && !Stopped(progress); ++i) {
                first.outcome[i] = TryPoint(X, Y, i, h, spaces[thread], first.value[i]);
                if (spaces[thread].hasRow) first.rows.Set(i, spaces[thread].row);
            }
        },
        progress);
    return first;
}

}  // namespace

void SmoothLocalRobust(int n, const double* x, const double* y, double* out, int window, int degree) {
    SmoothLocalRobust(n, x, y, out, window, degree, 0);
}

void SmoothLocalRobust(int n, const double* x, const double* y, double* out, int window, int degree,
                       int threads) {
    SmoothLocalRobust(n, x, y, out, window, degree, threads, nullptr);
}

void SmoothLocalRobust(int n, const double* x, const double* y, double* out, int window, int degree,
                       int threads, SmootherRows* rows) {
    SmoothLocalRobust(n, x, y, out, window, degree, threads, rows, nullptr);
}

namespace {

// The interior pass: C grows where a robust local fit fails, and steps back only once after a
// final fit, so the bound on i moves with it. A flat window or a median fallback undoes nothing.
// Writes P and the rows of the interior points; returns the C it ends with, or nothing when
// stopped.
std::optional<std::size_t> InteriorPass(const Vec& X, const Vec& Y, std::size_t h, const FirstAttempts& first,
                                        Interior& w, SmootherRows* rows, FitProgress* progress, Vec& P) {
    const std::size_t count = X.size();
    std::size_t c = h;
    for (std::size_t i = h; i + c + 1 <= count; ++i) {
        bool widened = false;
        for (;;) {
            if (Stopped(progress)) return std::nullopt;
            double value = 0.0;
            const Attempt attempt = c == h ? first.outcome[i] : TryPoint(X, Y, i, c, w, value);
            if (c == h) value = first.value[i];
            if (attempt == Attempt::Flat) {
                P[i] = value;
                break;
            }
            if (attempt == Attempt::Fitted) {
                P[i] = value;
                if (rows != nullptr) {
                    if (c == h && !std::isnan(first.rows.own[i]))
                        rows->Set(i, {first.rows.own[i], first.rows.sumSquares[i]});
                    else if (c != h && w.hasRow)
                        rows->Set(i, w.row);
                }
                if (widened) --c;
                break;
            }
            if (i <= c || i >= count - c - 1) {
                P[i] = Median(Vec(Y.data() + (i - c), 2 * c + 1));
                break;
            }
            ++c;
            widened = true;
        }
    }
    return c;
}

enum class EndFit : unsigned char { Fitted, Failed, Stopped };

// The robust fits of stretches of the partly smoothed series P, for the ends.
struct EndStretches {
    const Vec& X;
    const Vec& P;
    int degree;
    FitProgress* progress;
    Vec x, y, fitted;    // the last stretch tried, and its fit
    bool finite = true;  // whether it held only finite values (every longer one holds the same)

    EndFit Fit(std::size_t first, std::size_t length) {
        if (Stopped(progress)) return EndFit::Stopped;
        x.assign(X.data() + first, length);
        y.assign(P.data() + first, length);
        if (RobustStretchFit(x, y, degree, fitted)) return EndFit::Fitted;
        finite = AllFiniteValues(x, y);
        return EndFit::Failed;
    }
};

// The ends: on the left the first 2C points of the partly smoothed series, one more per failure;
// on the right the last 2C + 1 points, reaching one further back per failure. Where no stretch
// can be fitted at all, the end points were never smoothed: they cannot be computed (NaN), rather
// than passing their Y off as a fit. False when stopped.
bool EndFits(const Vec& X, std::size_t c, int degree, FitProgress* progress, Vec& P) {
    const std::size_t count = X.size();
    EndStretches stretch{X, P, degree, progress, {}, {}, {}};
    EndFit left = EndFit::Failed;
    for (std::size_t m = 2 * c; m <= count && stretch.finite; ++m) {
        left = stretch.Fit(0, m);
        if (left == EndFit::Stopped) return false;
        if (left != EndFit::Fitted) continue;
        for (std::size_t k = 0; k < c; ++k) P[k] = stretch.fitted[k];
        break;
    }
    stretch.finite = true;
    EndFit right = EndFit::Failed;
    for (std::size_t b = count - (2 * c + 1);; --b) {
        const std::size_t length = count - b;
        right = stretch.Fit(b, length);
        if (right == EndFit::Stopped) return false;
        if (right == EndFit::Fitted) {
            for (std::size_t k = 0; k < c; ++k) P[count - c + k] = stretch.fitted[length - c + k];
            break;
        }
        if (b == 0 || !stretch.finite) break;
    }
    // Only now: the right stretch reads the left end's points when the two overlap.
    if (left != EndFit::Fitted)
        std::fill(P.begin(), P.begin() + static_cast<std::ptrdiff_t>(c), kNotComputed);
    if (right != EndFit::Fitted) std::fill(P.end() - static_cast<std::ptrdiff_t>(c), P.end(), kNotComputed);
    return true;
}

}  // namespace

bool SmoothLocalRobust(int n, const double* x, const double* y, double* out, int window, int degree,
                       int threads, SmootherRows* rowsOut, FitProgress* progress) {
    if (Stopped(progress)) return false;
    if (n <= 0) return true;
    const std::size_t count = static_cast<std::size_t>(n);
    if (progress != nullptr) progress->AddTotal(count);
    // A fit that may be stopped keeps its rows apart until it has finished.
    SmootherRows scratchRows;
    SmootherRows* const rows = progress != nullptr && rowsOut != nullptr ? &scratchRows : rowsOut;
    if (rows != nullptr) rows->Reset(count);
    const std::size_t h = smoothing_detail::HalfWindow(window, count);
    if (h == 0 || degree < 0 || degree > kMaxSmoothingDegree) {
        std::copy(y, y + count, out);
        if (rows != rowsOut) *rowsOut = std::move(scratchRows);
        if (progress != nullptr) progress->Advance(count);
        return true;
    }
    const Vec X(x, count);
    const Vec Y(y, count);
    Vec P(Y);
    const FirstAttempts first = AttemptAll(X, Y, h, degree, threads, rows != nullptr, progress);
    Interior w(degree, rows != nullptr);
    const std::optional<std::size_t> c = InteriorPass(X, Y, h, first, w, rows, progress, P);
    if (!c || !EndFits(X, *c, degree, progress, P)) return false;
    // The end points come from the robust end fits, which are no weighted least-squares fits of
    // Y, or could not be computed: no rows.
    if (rows != nullptr)
        for (std::size_t k = 0; k < *c; ++k) {
            rows->Clear(k);
            rows->Clear(count - 1 - k);
        }
    if (Stopped(progress)) return false;
    std::copy(P.begin(), P.end(), out);
    if (rows != rowsOut) *rowsOut = std::move(scratchRows);
    // The first attempts counted the interior points; the end fits finish the rest.
    if (progress != nullptr) progress->Advance(count - (count > 2 * h ? count - 2 * h : 0));
    return true;
}

}  // namespace vantrel

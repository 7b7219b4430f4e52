#include "core/numeric/RobustPolyFit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/numeric/FitFormulas.h"
#include "core/numeric/FitProgress.h"
#include "core/numeric/PolyFit.h"
#include "core/numeric/PolyFitBasis.h"
#include "core/numeric/RoundCycles.h"

namespace vantrel {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool Stopped(const FitProgress* progress) { return progress != nullptr && progress->StopRequested(); }

// Per-thread working buffers: the smoothers call these once per window on both cores, and
// reusing the storage keeps them free of allocation after the first window.
struct Scratch {
    Vec residuals;
    Vec magnitudes;
    Vec select;
    Vec relative;
};

Scratch& ScaleScratch() {
    thread_local Scratch s;
    return s;
}

Scratch& StepScratch() {
    thread_local Scratch s;
    return s;
}

struct FitBuffers {
    Vec x;
    Vec y;
    Vec t;
    Vec centredY;
    Vec weights;
    Vec fitWeights;  // the weights of the fit that stands
    Vec fitted;
    Vec work;
};

FitBuffers& RobustBuffers() {
    thread_local FitBuffers b;
    return b;
}

// The entry routines copy the caller's arrays here: fresh pages on every Fit would cost more
// than the fit itself.
FitBuffers& EntryBuffers() {
    thread_local FitBuffers b;
    return b;
}

}  // namespace

namespace {

void BisquareWeights(const double* y, const double* fitted, std::size_t n, Vec& weights, Vec& work) {
    weights.resize(n);
    for (std::size_t i = 0; i < n; ++i) weights[i] = AbsoluteResidual(y[i], fitted[i]);
    const double cutoff = BisquareCutoff(Median(weights, work));
    for (std::size_t i = 0; i < n; ++i) weights[i] = BisquareWeight(weights[i] / cutoff);
}

}  // namespace

void BisquareWeights(const Vec& y, const Vec& fitted, Vec& weights, Vec& work) {
    BisquareWeights(y.data(), fitted.data(), y.size(), weights, work);
}

Vec BisquareWeights(const Vec& y, const Vec& fitted) {
    Vec weights;
    Vec work;
    BisquareWeights(y, fitted, weights, work);
    return weights;
}

double BiweightScale(const Vec& r) {
    Scratch& s = ScaleScratch();
    const std::size_t n = r.size();
    Vec& a = s.magnitudes;
    a.resize(n);
    for (std::size_t i = 0; i < n; ++i) a[i] = std::fabs(r[i]);

    double scale = Median(a, s.select) / kMadConsistency;
    if (scale < kMinScale) {
        scale = (sum(a) / static_cast<double>(n)) / kMeanAbsoluteDivisor;
        if (scale < kMinScale) return 0.0;
    }
    const double window = kBiweightWindow * scale;
    int inside = 0;
    double S = 0.0;
    double D = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double u = r[i] / window;
        const double u2 = u * u;
        if (!(u2 <= 1.0)) continue;
        ++inside;
        const double v = 1.0 - u2;
        S += (r[i] * r[i]) * (v * v * v * v);
        D += v * (1.0 - 5.0 * u2);
    }
    if (inside < kMinInsideWindow) return -1.0;
    const double q = (static_cast<double>(n) * S) / (D * (D - 1.0));
    return q > 0.0 ? std::sqrt(q) : 0.0;
}

namespace {

// BiweightStep, also giving the sum of the weights 1 - u^2 before they were normalised.
bool BiweightStepWithTotal(const Vec& y, const Vec& fitted, double& scale, double& relativeSpread,
                           int& inliers, Vec& weights, double minScale, double minRelative, double tuning,
                           double& weightTotal) {
    Scratch& s = StepScratch();
    const std::size_t n = y.size();
    Vec& r = s.residuals;
    r.resize(n);
    for (std::size_t i = 0; i < n; ++i) r[i] = y[i] - fitted[i];

    scale = BiweightScale(r);
    if (scale < minScale) return false;

    if (minRelative > 0.0) {
        Vec& rel = s.relative;
        rel.resize(n);
        std::size_t count = 0;
        for (std::size_t i = 0; i < n; ++i)
            if (std::fabs(fitted[i]) > minScale) rel[count++] = std::fabs(r[i] / fitted[i]);
        // With fewer than 3 usable fitted values the relative test says nothing: a level fit
        // of exactly 0 must not pass for an exact fit.
        if (count >= static_cast<std::size_t>(kMinRelativeCount)) {
            relativeSpread = MedianInPlace(rel.data(), count);
            if (relativeSpread < minRelative) return false;
        } else {
            relativeSpread = 0.0;
        }
    }

    weights.resize(n);
    const double cutoff = tuning * scale;
    std::size_t clipped = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double u = std::fabs(r[i]) / cutoff;
        if (u > 1.0) {
            u = 1.0;
            ++clipped;
        }
        weights[i] = 1.0 - u * u;
    }
    const double total = sum(weights);
    for (std::size_t i = 0; i < n; ++i) weights[i] = weights[i] / total;
    inliers = static_cast<int>(n - clipped);
    weightTotal = total;
    return true;
}

}  // namespace

bool BiweightStep(const Vec& y, const Vec& fitted, double& scale, double& relativeSpread, int& inliers,
                  Vec& weights, double minScale, double minRelative, double tuning) {
    double total = 0.0;
    return BiweightStepWithTotal(y, fitted, scale, relativeSpread, inliers, weights, minScale, minRelative,
                                 tuning, total);
}

namespace {

// The iterated fit between its weighted fits (RobustPolyFit's own variables).
struct IteratedFit {
    Vec& coefficients;       // the fit that stands
    double& scale;           // the last scale estimate
    double& weightTotal;     // the sum of b.weights before they were normalised
    double& fitWeightTotal;  // the same for the weights behind `coefficients`
    int& fitsCounted;        // weighted fits counted to the progress
    bool& tooFew;            // fewer than degree + 1 points kept a weight
};

// The weighted fits, each with the weights the fit before it gave (b.weights), until the scale
// settles within tolerance, a step says stop, too few points keep a weight, a weighted system is
// singular (the fit before it stands) or maxFits are made. keepWeights: the weights behind the fit
// that stands go to b.fitWeights.
void IterateWeightedFits(FitBuffers& b, int degree, int maxFits, double tolerance, bool keepWeights,
                         FitProgress* progress, Vec& fitted, IteratedFit& it) {
    const std::size_t n = b.t.size();
    const std::size_t u = static_cast<std::size_t>(degree) + 1;
    double relative = 0.0;
    int inliers = 0;
    double previous = std::min(kPreviousScaleFactor * it.scale, kMaxPreviousScale);
    for (int fit = 0; fit < maxFits && !Stopped(progress); ++fit) {
        if (progress != nullptr) {
            progress->Advance(n);
            ++it.fitsCounted;
        }
        const double startScale = it.scale;
        Vec refit = PolyFit(b.t, b.centredY, degree, b.weights);
        if (!AllFinite(refit, u)) break;
        it.coefficients = refit;
        if (keepWeights) {
            b.fitWeights.assign(b.weights.data(), n);
            it.fitWeightTotal = it.weightTotal;
        }
        PolyVal(it.coefficients, b.t, fitted);
        if (!BiweightStepWithTotal(b.centredY, fitted, it.scale, relative, inliers, b.weights, kMinScale,
                                   kExactFitRelative, kBiweightTuning, it.weightTotal))
            break;
        if (inliers < static_cast<int>(u)) {
            it.tooFew = true;
            break;
        }
        const double d1 = std::fabs((startScale - it.scale) / it.scale);
        const double d2 = std::fabs((previous - it.scale) / it.scale);
        if (std::min(d1, d2) <= tolerance) break;
        previous = startScale;
    }
}

}  // namespace

Vec RobustPolyFit(const Vec& x, const Vec& y, int degree, Vec& fitted, double& scale, int maxFits) {
    return RobustPolyFit(x, y, degree, fitted, scale, maxFits, nullptr);
}

Vec RobustPolyFit(const Vec& x, const Vec& y, int degree, Vec& fitted, double& scale, int maxFits,
                  PolyFitBasis* basis) {
    return RobustPolyFit(x, y, degree, fitted, scale, maxFits, basis, nullptr);
}

Vec RobustPolyFit(const Vec& x, const Vec& y, int degree, Vec& fitted, double& scale, int maxFits,
                  PolyFitBasis* basis, FitProgress* progress) {
    const std::size_t n = x.size();
    if (n == 0 || degree < 0) {
        fitted.resize(n);
        return Vec();
    }
    const int u = degree + 1;
    FitBuffers& b = RobustBuffers();

    // Centre X and Y, and fit in t = (x - mean) / s so that the normal equations stay
    // well-conditioned whatever the units of X.
    const double yMean = sum(y) / static_cast<double>(n);
    const VariableChange change = ChangeOfVariableAboutMean(x);
    ToScaledVariable(x, change, b.t);
    b.centredY.resize(n);
    for (std::size_t i = 0; i < n; ++i) b.centredY[i] = y[i] - yMean;

    // Starting fit with unit weights.
    Vec coefficients = PolyFit(b.t, b.centredY, degree);
    PolyVal(coefficients, b.t, fitted);
    // The weights behind `coefficients` (empty: all 1) and the sum they had before they were
    // normalised; kept only for a caller that asks for the basis.
    b.fitWeights.resize(0);
    double fitWeightTotal = 1.0;

    bool tooFew = false;
    double relative = 0.0;
    int inliers = static_cast<int>(n);
    double weightTotal = 1.0;
    bool go = BiweightStepWithTotal(b.centredY, fitted, scale, relative, inliers, b.weights, kMinScale,
                                    kExactFitRelative, kBiweightTuning, weightTotal);
    int fitsCounted = 0;
    if (go && inliers < u) {
        tooFew = true;
        go = false;
    }
    const double tolerance =
        std::max(kToleranceFactor * std::sqrt(0.5 / (static_cast<double>(n) - 1.0)), kExactFitRelative);
    if (go && tolerance < kNoIterationTolerance) {
        IteratedFit it{coefficients, scale, weightTotal, fitWeightTotal, fitsCounted, tooFew};
        IterateWeightedFits(b, degree, maxFits, tolerance, basis != nullptr, progress, fitted, it);
    }

    if (progress != nullptr && maxFits > fitsCounted)
        progress->Advance(static_cast<std::uint64_t>(maxFits - fitsCounted) * n);

    // Fitted values in t, plus the mean of Y; coefficients back in the units of X.
    PolyVal(coefficients, b.t, fitted);
    for (std::size_t i = 0; i < n; ++i) fitted[i] = fitted[i] + yMean;
    if (basis != nullptr) {
        basis->change = change;
        basis->yOffset = yMean;
        basis->coefficientsInT = coefficients;
        basis->weights = b.fitWeights;
        basis->weightScale = fitWeightTotal;
    }
    if (tooFew) return Vec();
    return CoefficientsInX(coefficients, change, yMean);
}

namespace {

// Coefficients compared for a repeated fit: every degree of the Fit command, and one more.
constexpr std::size_t kCycleTerms = 8;

// The coefficients as RoundCycles compares them, padded with zeros.
const double* CycleState(const Vec& coefficients, double (&state)[kCycleTerms]) {
    std::fill(state, state + kCycleTerms, 0.0);
    std::copy(coefficients.data(), coefficients.data() + std::min(coefficients.size(), kCycleTerms), state);
    return state;
}

void WriteCoefficients(const Vec& coefficients, int degree, double* coefficientsOut) {
    const std::size_t u = static_cast<std::size_t>(degree) + 1;
    for (std::size_t k = 0; k < u; ++k) coefficientsOut[k] = coefficients.size() == u ? coefficients[k] : 0.0;
}

}  // namespace

void FitPolynomialReweighted(int n, const double* x, const double* y, double* fittedOut,
                             double* coefficientsOut, int degree, int rounds) {
    FitPolynomialReweighted(n, x, y, fittedOut, coefficientsOut, degree, rounds, nullptr);
}

void FitPolynomialReweighted(int n, const double* x, const double* y, double* fittedOut,
                             double* coefficientsOut, int degree, int rounds, PolyFitBasis* basisOut) {
    FitPolynomialReweighted(n, x, y, fittedOut, coefficientsOut, degree, rounds, basisOut, nullptr);
}

bool FitPolynomialReweighted(int n, const double* x, const double* y, double* fittedOut,
                             double* coefficientsOut, int degree, int rounds, PolyFitBasis* basisOut,
                             FitProgress* progress) {
    if (Stopped(progress)) return false;
    if (degree < 0) return true;
    if (n <= 0) {
        WriteCoefficients(Vec(static_cast<std::size_t>(degree) + 1, kNaN), degree, coefficientsOut);
        return true;
    }
    const std::size_t count = static_cast<std::size_t>(n);
    const std::size_t u = static_cast<std::size_t>(degree) + 1;
    // One unit a point for each fit: the first, every round, and the refinement.
    const std::uint64_t work = (static_cast<std::uint64_t>(std::max(rounds, 0)) + 2) * count;
    std::uint64_t done = 0;
    if (progress != nullptr) {
        progress->AddTotal(work);
        progress->AddRounds(static_cast<std::uint64_t>(std::max(rounds, 0)));
    }
    // The fits read the caller's points where they are; only t is made, once.
    FitBuffers& b = EntryBuffers();
    const VariableChange change = ChangeOfVariableAboutMean(x, count);
    b.t.resize(count);
    ToScaledVariable(x, count, change, b.t.data());

    Vec coefficients(u);
    PolyFit(b.t.data(), y, count, degree, nullptr, coefficients.data());
    // A round is a function of the coefficients alone, so rounds that come back to earlier
    // coefficients (a fixed point or a cycle) need not all be made.
    // Higher degrees than it can compare make every round.
    const bool findCycles = u <= kCycleTerms;
    RoundCycles<kCycleTerms> cycles;
    double state[kCycleTerms];
    cycles.Start(rounds, CycleState(coefficients, state));
    long long left = rounds;
    bool weighted = false;  // the fit that stands was made with b.fitWeights
    Vec refit(u);
    for (bool more = rounds > 0; more;) {
        if (Stopped(progress)) return false;
        b.fitted.resize(count);
        PolyVal(coefficients.data(), u, b.t.data(), count, b.fitted.data());
        BisquareWeights(y, b.fitted.data(), count, b.weights, b.work);
        PolyFit(b.t.data(), y, count, degree, b.weights.data(), refit.data());
        // A singular refit (every weight 0 when the median residual is 0, as on exactly
        // polynomial data) is discarded: the fit before it stands, with its weights.
        if (!AllFinite(refit, u)) break;
        coefficients = refit;
        std::swap(b.weights, b.fitWeights);
        weighted = true;
        if (progress != nullptr) {
            progress->Advance(count);
            progress->AdvanceRound();
            done += count;
        }
        more = findCycles ? cycles.More(CycleState(coefficients, state)) : --left > 0;
    }
    if (Stopped(progress)) return false;
    PolyVal(coefficients.data(), u, b.t.data(), count, fittedOut);

    PolyFitBasis basis;
    basis.change = change;
    basis.coefficientsInT = coefficients;
    // The first fit's weights, where it stands after rounds, are all 1.
    if (rounds > 0) basis.weights = weighted ? b.fitWeights : Vec(count, 1.0);
    WriteCoefficients(AccurateCoefficientsInX(b.t.data(), y, count, basis), degree, coefficientsOut);
    if (basisOut != nullptr) *basisOut = std::move(basis);
    if (progress != nullptr) progress->Advance(work - done);
    return true;
}

void FitPolynomialRobust(int n, const double* x, const double* y, double* fittedOut, double* coefficientsOut,
                         int degree) {
    FitPolynomialRobust(n, x, y, fittedOut, coefficientsOut, degree, nullptr);
}

void FitPolynomialRobust(int n, const double* x, const double* y, double* fittedOut, double* coefficientsOut,
                         int degree, PolyFitBasis* basisOut) {
    FitPolynomialRobust(n, x, y, fittedOut, coefficientsOut, degree, basisOut, nullptr);
}

bool FitPolynomialRobust(int n, const double* x, const double* y, double* fittedOut, double* coefficientsOut,
                         int degree, PolyFitBasis* basisOut, FitProgress* progress) {
    if (Stopped(progress)) return false;
    if (degree < 0) return true;
    if (n <= 0) {
        WriteCoefficients(Vec(), degree, coefficientsOut);
        return true;
    }
    const std::size_t count = static_cast<std::size_t>(n);
    // One unit a point for each weighted fit RobustPolyFit may make, and for the rest.
    const std::uint64_t work = (static_cast<std::uint64_t>(kPolynomialModeMaxFits) + 1) * count;
    if (progress != nullptr) progress->AddTotal(work);
    FitBuffers& b = EntryBuffers();
    b.x.assign(x, count);
    b.y.assign(y, count);
    b.fitted.assign(count, 0.0);
    double scale = 0.0;
    PolyFitBasis basis;
    const Vec coefficients =
        RobustPolyFit(b.x, b.y, degree, b.fitted, scale, kPolynomialModeMaxFits, &basis, progress);
    if (Stopped(progress)) return false;
    std::copy(b.fitted.begin(), b.fitted.end(), fittedOut);
    // Too few points kept a weight: the coefficients are reported as zeros.
    if (coefficients.empty()) {
        WriteCoefficients(coefficients, degree, coefficientsOut);
    } else {
        ToScaledVariable(b.x, basis.change, b.t);
        WriteCoefficients(AccurateCoefficientsInX(b.t.data(), b.y.data(), count, basis), degree,
                          coefficientsOut);
    }
    basis.coefficientsWithheld = coefficients.empty();
    if (basisOut != nullptr) *basisOut = std::move(basis);
    if (progress != nullptr) progress->Advance(count);
    return true;
}

}  // namespace vantrel

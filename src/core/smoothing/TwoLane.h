// Two points side by side, one in each lane of a Pair: each lane runs exactly the scalar
// sequence of operations of its own point, so the lanes only hide each other's latencies and
// every result is the one the scalar step gives. The kernels of SmoothLocalReweighted that
// run on pairs: the distance weights, the change of variable, the inversion and the solve.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <type_traits>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/numeric/Mat.h"
#include "core/numeric/PolyFit.h"
#include "core/numeric/PolyKernels.h"
#include "core/smoothing/WindowMedian.h"

namespace vantrel::smoothing_detail {

#if defined(__SSE2__)
struct Pair {
    __m128d v;
    Pair() = default;
    explicit Pair(__m128d lanes) : v(lanes) {}
    // The same value in both lanes.
    explicit Pair(double both) : v(_mm_set1_pd(both)) {}
};
inline Pair Both(double lane0, double lane1) { return Pair(_mm_set_pd(lane1, lane0)); }
inline Pair operator+(Pair a, Pair b) { return Pair(_mm_add_pd(a.v, b.v)); }
inline Pair operator-(Pair a, Pair b) { return Pair(_mm_sub_pd(a.v, b.v)); }
inline Pair operator*(Pair a, Pair b) { return Pair(_mm_mul_pd(a.v, b.v)); }
inline Pair operator/(Pair a, Pair b) { return Pair(_mm_div_pd(a.v, b.v)); }
// u where u < 1, else 1 (NaN included): exactly what minpd returns with 1 second.
inline Pair ClipAtOne(Pair u) { return Pair(_mm_min_pd(u.v, _mm_set1_pd(1.0))); }
inline Pair Abs(Pair a) { return Pair(_mm_andnot_pd(_mm_set1_pd(-0.0), a.v)); }
// a > b ? a : b, so a NaN a is passed over.
inline Pair Larger(Pair a, Pair b) { return Pair(_mm_max_pd(a.v, b.v)); }
inline double Lane0(Pair a) { return _mm_cvtsd_f64(a.v); }
inline double Lane1(Pair a) { return _mm_cvtsd_f64(_mm_unpackhi_pd(a.v, a.v)); }
#else
struct Pair {
    double v[2];
    Pair() = default;
    Pair(double lane0, double lane1) : v{lane0, lane1} {}
    explicit Pair(double both) : v{both, both} {}
};
inline Pair Both(double lane0, double lane1) { return Pair(lane0, lane1); }
inline Pair operator+(Pair a, Pair b) { return Pair(a.v[0] + b.v[0], a.v[1] + b.v[1]); }
inline Pair operator-(Pair a, Pair b) { return Pair(a.v[0] - b.v[0], a.v[1] - b.v[1]); }
inline Pair operator*(Pair a, Pair b) { return Pair(a.v[0] * b.v[0], a.v[1] * b.v[1]); }
inline Pair operator/(Pair a, Pair b) { return Pair(a.v[0] / b.v[0], a.v[1] / b.v[1]); }
inline Pair ClipAtOne(Pair u) { return Pair(u.v[0] < 1.0 ? u.v[0] : 1.0, u.v[1] < 1.0 ? u.v[1] : 1.0); }
inline Pair Abs(Pair a) { return Pair(std::fabs(a.v[0]), std::fabs(a.v[1])); }
inline Pair Larger(Pair a, Pair b) {
    return Pair(a.v[0] > b.v[0] ? a.v[0] : b.v[0], a.v[1] > b.v[1] ? a.v[1] : b.v[1]);
}
inline double Lane0(Pair a) { return a.v[0]; }
inline double Lane1(Pair a) { return a.v[1]; }
#endif

// InvertFixed on both lanes at once. The two lanes' eliminations are the same steps as long
// as they choose the same pivot rows and pass or fail the pivot test together. Returns false
// where they part (a is then half done, and each lane must be inverted on its own); otherwise
// ok tells each lane's outcome.
template <int N>
bool InvertPair(Pair* a, bool (&ok)[2]) {
    int perm[N];
    for (int i = 0; i < N; ++i) perm[i] = i;
    for (int k = 0; k < N; ++k) {
        int p0 = k;
        int p1 = k;
        const Pair first = Abs(a[k * N + k]);
        double best0 = Lane0(first);
        double best1 = Lane1(first);
        for (int i = k + 1; i < N; ++i) {
            const Pair v = Abs(a[i * N + k]);
            if (Lane0(v) > best0) {
                best0 = Lane0(v);
                p0 = i;
            }
            if (Lane1(v) > best1) {
                best1 = Lane1(v);
                p1 = i;
            }
        }
        const bool fails0 = best0 < kPivotTolerance;
        if (p0 != p1 || fails0 != (best1 < kPivotTolerance)) return false;
        if (fails0) {
            ok[0] = ok[1] = false;
            return true;
        }
        if (p0 != k) {
            for (int c = 0; c < N; ++c) std::swap(a[k * N + c], a[p0 * N + c]);
            std::swap(perm[k], perm[p0]);
        }
        Pair* rowK = a + k * N;
        const Pair reciprocal = Pair(1.0) / rowK[k];
        rowK[k] = Pair(1.0);
        for (int c = 0; c < N; ++c) rowK[c] = rowK[c] * reciprocal;
        for (int j = 0; j < N; ++j) {
            if (j == k) continue;
            Pair* rowJ = a + j * N;
            const Pair f = rowJ[k];
            rowJ[k] = Pair(0.0);
            for (int c = 0; c < N; ++c) rowJ[c] = rowJ[c] - f * rowK[c];
        }
    }
    detail::UndoColumnExchanges(a, std::integral_constant<int, N>{}, perm);
    ok[0] = ok[1] = true;
    return true;
}

// The normal equations of both lanes solved as PolyFit does in each: invert the Hankel matrix,
// multiply. A lane whose matrix fails the pivot test gets NaN coefficients. When inverse is not
// null it receives both lanes' inverses, (D + 1)^2 elements by rows (meaningless in a lane
// whose coefficients are NaN).
template <int D>
void SolvePair(const PowerSums<D, Pair>& sums, double* c0, double* c1, Pair* inverse = nullptr) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr std::integral_constant<int, D + 1> u{};
    Pair normal[u * u];
    LoadHankel(sums.power, u, normal);
    bool ok[2];
    if (!InvertPair<u>(normal, ok)) {
        // The lanes parted: each from the start on its own.
        double lane0[u * u];
        double lane1[u * u];
        LoadHankel(sums.power, u, normal);
        for (int i = 0; i < u * u; ++i) {
            lane0[i] = Lane0(normal[i]);
            lane1[i] = Lane1(normal[i]);
        }
        ok[0] = InvertFixed<u>(lane0);
        ok[1] = InvertFixed<u>(lane1);
        for (int i = 0; i < u * u; ++i) normal[i] = Both(lane0[i], lane1[i]);
    }
    if (inverse != nullptr) std::copy(normal, normal + u * u, inverse);
    for (int r = 0; r < u; ++r) {
        Pair sum(0.0);
        for (int e = 0; e < u; ++e) sum = sum + normal[r * u + e] * sums.rhs[e];
        c0[r] = ok[0] ? Lane0(sum) : kNaN;
        c1[r] = ok[1] ? Lane1(sum) : kNaN;
    }
}

// The tricube distance weights of two windows at once (see TricubeWeights). The largest
// distance skips NaN as the scalar step does: starting from -inf, which no distance can be,
// and NaN where every distance was NaN.
inline void TricubePair(const double* wx0, std::size_t target0, const double* wx1, std::size_t target1,
                        std::size_t count, double* w0, double* w1) {
    constexpr double kNone = -std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    const Pair xt = Both(wx0[target0], wx1[target1]);
    Pair largest(kNone);
    for (std::size_t k = 0; k < count; ++k) {
        const Pair d = Abs(Both(wx0[k], wx1[k]) - xt);
        w0[k] = Lane0(d);
        w1[k] = Lane1(d);
        largest = Larger(d, largest);
    }
    const double l0 = Lane0(largest);
    const double l1 = Lane1(largest);
    const Pair scale = Both(l0 == kNone ? kNaN : l0, l1 == kNone ? kNaN : l1);
    for (std::size_t k = 0; k < count; ++k) {
        const Pair q = Both(w0[k], w1[k]) / scale;
        const Pair v = Pair(1.0) - q * q * q;
        const Pair w = v * v * v;
        w0[k] = Lane0(w);
        w1[k] = Lane1(w);
    }
}

// t = (x - mean) / s for two windows at once, each lane ChangeOfVariable's steps. A lane
// whose distances are not all finite (their sum says so) takes ChangeOfVariable itself.
inline void ScaledPair(const double* wx0, const double* wx1, std::size_t count, double* t0, double* t1) {
    Pair total(0.0);
    for (std::size_t k = 0; k < count; ++k) total = total + Both(wx0[k], wx1[k]);
    const double n = static_cast<double>(count);
    const Pair centre = Both(Lane0(total) / n, Lane1(total) / n);
    Pair largest(0.0);
    Pair probe(0.0);
    for (std::size_t k = 0; k < count; ++k) {
        const Pair d = Abs(Both(wx0[k], wx1[k]) - centre);
        largest = Larger(d, largest);
        probe = probe + d;
    }
    const auto scaleOf = [&](double sum, double most, const double* wx, double c) {
        return std::isfinite(sum) ? PowerOfTwoScale(most) : ChangeOfVariable(wx, count, c).scale;
    };
    const Pair scale = Both(scaleOf(Lane0(probe), Lane0(largest), wx0, Lane0(centre)),
                            scaleOf(Lane1(probe), Lane1(largest), wx1, Lane1(centre)));
    for (std::size_t k = 0; k < count; ++k) {
        const Pair t = (Both(wx0[k], wx1[k]) - centre) / scale;
        t0[k] = Lane0(t);
        t1[k] = Lane1(t);
    }
}

// The absolute residuals |y - fit(t)| of the lanes' fits c: side by side into residual, each
// lane's own into lane[0] and lane[1], and with Banded counted against each lane's median guess
// (guess[0], guess[1]) into counts. Returns their sums, which are NaN exactly where a residual
// is NaN (they are all >= 0).
template <int D, bool Banded>
Pair ResidualsPair(const Pair* c, const Pair* y, const Pair* t, std::size_t count, Pair* residual,
                   double* const (&lane)[2], BandMedian* guess, BandCounts (&counts)[2]) {
    BandTally tally0(guess[0]), tally1(guess[1]);
    Pair probe(0.0);
    for (std::size_t k = 0; k < count; ++k) {
        const Pair r = Abs(y[k] - Horner<D>(c, t[k]));
        residual[k] = r;
        probe = probe + r;
        lane[0][k] = Lane0(r);
        lane[1][k] = Lane1(r);
        if constexpr (Banded) {
            tally0.Add(Lane0(r));
            tally1.Add(Lane1(r));
        }
    }
    counts[0] = tally0.Counts();
    counts[1] = tally1.Counts();
    return probe;
}

}  // namespace vantrel::smoothing_detail

// The kernels of SmoothLocalReweighted that run on N points side by side (Lanes.h): the distance
// weights, the change of variable, the inversion and the solve, the residuals and the medians of
// short windows. Compiled once for every vector target: SmoothLocalReweighted.cpp includes this
// inside its per-target namespace (Highway's foreach_target), so this header has no include guard
// of its own but a toggle, as Highway's -inl headers do. A kernel that takes or returns vectors by
// value is always inlined (HWY_INLINE): GCC returns a wide vector from a call that is not in the
// upper half of a register that its vzeroupper then clears.
#if defined(VANTREL_SMOOTHING_LANES_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef VANTREL_SMOOTHING_LANES_INL_H_
#undef VANTREL_SMOOTHING_LANES_INL_H_
#else
#define VANTREL_SMOOTHING_LANES_INL_H_
#endif

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>

#include <hwy/highway.h>

#include "core/numeric/Mat.h"
#include "core/numeric/PolyFit.h"
#include "core/numeric/PolyKernels.h"
#include "core/smoothing/Lanes.h"
#include "core/smoothing/WindowMedian.h"

HWY_BEFORE_NAMESPACE();
namespace vantrel::smoothing_detail::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Whether no lane of bits is set, in one test of the whole vector.
template <int N>
HWY_INLINE bool NoneSet(typename Lanes<N>::Bits bits) {
#if HWY_TARGET == HWY_SCALAR || HWY_TARGET == HWY_EMU128
    // One lane at a time where Highway's vectors are narrower than the lanes.
    bool none = true;
    for (int l = 0; l < N; ++l) none &= bits[l] == 0;
    return none;
#else
    const hn::FixedTag<std::int64_t, N> d;
    const auto v = hn::Load(d, reinterpret_cast<const std::int64_t*>(&bits));
    return hn::AllTrue(d, hn::Eq(v, hn::Zero(d)));
#endif
}

// The pivot row of column k in every lane, chosen as GaussJordan chooses it (the largest
// magnitude from row k down, the first of equals), all lanes compared at once. Returns the row
// where every lane chooses the same one and passes or fails the pivot test with the others
// (fails then tells which), otherwise -1.
template <int U, int N>
HWY_INLINE int CommonPivot(const Lanes<N>* a, int k, bool& fails) {
    using Raw = typename Lanes<N>::Raw;
    using Bits = typename Lanes<N>::Bits;
    Raw best = Abs(a[k * U + k]).v;
    Bits row = Bits{} + k;
    for (int i = k + 1; i < U; ++i) {
        const Raw v = Abs(a[i * U + k]).v;
        const Bits greater = v > best;
        best = greater ? v : best;
        row = greater ? Bits{} + i : row;
    }
    const Bits low = best < Raw{} + kPivotTolerance;
    if (!NoneSet<N>((row ^ (Bits{} + row[0])) | (low ^ (Bits{} + low[0])))) return -1;
    fails = low[0] != 0;
    return static_cast<int>(row[0]);
}

// InvertFixed on every lane at once. The lanes' eliminations are the same steps as long as they
// choose the same pivot rows and pass or fail the pivot test together. Returns false where they
// part (a is then half done, and each lane must be inverted on its own); otherwise ok tells
// whether every lane's inversion succeeded (they all did or none did). Rows and columns are
// exchanged at indices known when the loops are unrolled, so that a stays in registers.
template <int U, int N>
HWY_INLINE bool InvertLanes(Lanes<N>* a, bool& ok) {
    int perm[U];
    for (int i = 0; i < U; ++i) perm[i] = i;
    bool exchanged = false;
    for (int k = 0; k < U; ++k) {
        bool fails = false;
        const int p = CommonPivot<U, N>(a, k, fails);
        if (p < 0) return false;
        if (fails) {
            ok = false;
            return true;
        }
        for (int i = k + 1; i < U; ++i) {
            if (i != p) continue;
            for (int c = 0; c < U; ++c) std::swap(a[k * U + c], a[i * U + c]);
            std::swap(perm[k], perm[i]);
            exchanged = true;
        }
        Lanes<N>* rowK = a + k * U;
        const Lanes<N> reciprocal = Lanes<N>(1.0) / rowK[k];
        rowK[k] = Lanes<N>(1.0);
        for (int c = 0; c < U; ++c) rowK[c] = rowK[c] * reciprocal;
        for (int j = 0; j < U; ++j) {
            if (j == k) continue;
            Lanes<N>* rowJ = a + j * U;
            const Lanes<N> f = rowJ[k];
            rowJ[k] = Lanes<N>(0.0);
            for (int c = 0; c < U; ++c) rowJ[c] = rowJ[c] - f * rowK[c];
        }
    }
    // detail::UndoColumnExchanges, step for step.
    for (int j = 0; exchanged && j < U; ++j) {
        if (perm[j] == j) continue;
        for (int l = j + 1; l < U; ++l) {
            if (perm[l] != j) continue;
            for (int r = 0; r < U; ++r) std::swap(a[r * U + j], a[r * U + l]);
            std::swap(perm[j], perm[l]);
            break;
        }
    }
    ok = true;
    return true;
}

// The Hankel matrices of the lanes' normal equations inverted each on its own, as InvertFixed
// does, where their eliminations part: into inverse, by rows; ok tells which succeeded.
template <int U, int N>
void InvertEachLane(const Lanes<N>* power, Lanes<N>* inverse, typename Lanes<N>::Bits& ok) {
    LoadHankel(power, std::integral_constant<int, U>{}, inverse);
    for (int l = 0; l < N; ++l) {
        double lane[U * U];
        for (int i = 0; i < U * U; ++i) lane[i] = inverse[i][l];
        ok[l] = InvertFixed<U>(lane) ? -1 : 0;
        for (int i = 0; i < U * U; ++i) inverse[i].v[l] = lane[i];
    }
}

// The lanes where every one of the D + 1 coefficients c is finite, as a mask.
template <int D, int N>
HWY_INLINE typename Lanes<N>::Bits FiniteLanes(const Lanes<N> (&c)[D + 1]) {
    using Raw = typename Lanes<N>::Raw;
    const Raw inf = Raw{} + std::numeric_limits<double>::infinity();
    typename Lanes<N>::Bits finite = Abs(c[0]).v < inf;
    for (int j = 1; j <= D; ++j) finite &= Abs(c[j]).v < inf;
    return finite;
}

// The normal equations of every lane solved as PolyFit does in each: invert the Hankel matrix,
// multiply. c receives the lanes' coefficients side by side; a lane whose matrix fails the pivot
// test gets NaN. When inverse is not null it receives the lanes' inverses, (D + 1)^2 elements by
// rows (meaningless in a lane whose coefficients are NaN).
template <int D, int N>
HWY_INLINE void SolveLanes(const PowerSums<D, Lanes<N>>& sums, Lanes<N> (&c)[D + 1],
                           Lanes<N>* inverse = nullptr) {
    using Bits = typename Lanes<N>::Bits;
    constexpr int u = D + 1;
    Lanes<N> normal[u * u];
    LoadHankel(sums.power, std::integral_constant<int, u>{}, normal);
    bool all = false;
    Bits ok;
    if (InvertLanes<u>(normal, all)) {
        ok = Bits{} - (all ? 1 : 0);
    } else {
        // The lanes parted: each from the start on its own (apart, so that normal stays in registers).
        Lanes<N> each[u * u];
        InvertEachLane<u, N>(sums.power, each, ok);
        std::copy(each, each + u * u, normal);
    }
    if (inverse != nullptr) std::copy(normal, normal + u * u, inverse);
    const typename Lanes<N>::Raw nan = Lanes<N>(std::numeric_limits<double>::quiet_NaN()).v;
    for (int r = 0; r < u; ++r) {
        Lanes<N> sum(0.0);
        for (int e = 0; e < u; ++e) sum = sum + normal[r * u + e] * sums.rhs[e];
        c[r].v = ok ? sum.v : nan;
    }
}

// Lane l's value k of N windows (wx[l][k]) as one vector.
template <int N>
[[gnu::always_inline]] inline Lanes<N> Across(const double* const (&wx)[N], std::size_t k) {
    Lanes<N> v;
    for (int l = 0; l < N; ++l) v.v[l] = wx[l][k];
    return v;
}

// The tricube distance weights of N windows at once (see TricubeWeights) into w. The largest distance skips
// NaN as the scalar step does: starting from -inf, which no distance can be, and NaN where every distance was
// NaN. xAt(k) gives the lanes' x of window point k.
template <int N, class XAt>
void TricubeLanes(const XAt& xAt, const std::size_t (&target)[N], std::size_t count, Lanes<N>* w) {
    constexpr double kNone = -std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    Lanes<N> xt;
    for (int l = 0; l < N; ++l) xt.v[l] = xAt(target[l])[l];
    Lanes<N> largest(kNone);
    for (std::size_t k = 0; k < count; ++k) {
        const Lanes<N> d = Abs(xAt(k) - xt);
        w[k] = d;
        largest = Larger(d, largest);
    }
    Lanes<N> scale;
    for (int l = 0; l < N; ++l) scale.v[l] = largest[l] == kNone ? kNaN : largest[l];
    for (std::size_t k = 0; k < count; ++k) {
        const Lanes<N> q = w[k] / scale;
        const Lanes<N> v = Lanes<N>(1.0) - q * q * q;
        w[k] = v * v * v;
    }
}

// The lanes whose x is a positive normal number, as a mask.
template <int N>
HWY_INLINE typename Lanes<N>::Bits NormalPositive(Lanes<N> x) {
    using Bits = typename Lanes<N>::Bits;
    const Bits field = ((Bits)x.v >> 52) & 0x7ff;
    return (x.v > Lanes<N>(0.0).v) & (field >= 1) & (field <= 2046);
}

// PowerOfTwoScale of every lane's x from its bits, where x is a positive normal number (the other
// lanes' results mean nothing): frexp's exponent is the exponent field - 1022, one less where the
// fraction is exactly 1/2 (no mantissa bits), at most 1023; 2 to its power is normal.
template <int N>
HWY_INLINE Lanes<N> PowerOfTwoScales(Lanes<N> x) {
    using Bits = typename Lanes<N>::Bits;
    const Bits bits = (Bits)x.v;
    const Bits field = (bits >> 52) & 0x7ff;
    const Bits half = (bits & 0xfffffffffffff) == 0;  // -1 where the fraction is 1/2
    Bits exponent = field - 1022 + half;
    exponent = exponent > 1023 ? Bits{} + 1023 : exponent;
    Lanes<N> scale;
    scale.v = (typename Lanes<N>::Raw)((exponent + 1023) << 52);
    return scale;
}

// t = (x - mean) / s for N windows at once, each lane ChangeOfVariable's steps: side by side into
// t from their x side by side, and each lane's own in a row into own[l] from its window wx[l]. A
// lane whose distances are not all finite (their sum says so) takes ChangeOfVariable itself. s is
// a power of two, so dividing by it is multiplying by its reciprocal wherever that is a double.
template <int N>
void ScaledLanes(const double* const (&wx)[N], const Lanes<N>* x, std::size_t count, Lanes<N>* t,
                 double* const (&own)[N]) {
    Lanes<N> total(0.0);
    for (std::size_t k = 0; k < count; ++k) total = total + x[k];
    const double n = static_cast<double>(count);
    Lanes<N> centre;
    for (int l = 0; l < N; ++l) centre.v[l] = total[l] / n;
    Lanes<N> largest(0.0);
    Lanes<N> probe(0.0);
    for (std::size_t k = 0; k < count; ++k) {
        const Lanes<N> d = Abs(x[k] - centre);
        largest = Larger(d, largest);
        probe = probe + d;
    }
    Lanes<N> scale = PowerOfTwoScales(largest);
    // Lanes whose largest distance is not a normal number, or whose distances are not all finite
    // (their sum says so), take the scalar steps.
    const typename Lanes<N>::Raw inf = Lanes<N>(std::numeric_limits<double>::infinity()).v;
    const typename Lanes<N>::Bits general = ~NormalPositive(largest) | ~(probe.v < inf);
    if (!NoneSet<N>(general))
        for (int l = 0; l < N; ++l) {
            if (general[l] == 0) continue;
            scale.v[l] = std::isfinite(probe[l]) ? PowerOfTwoScale(largest[l])
                                                 : ChangeOfVariable(wx[l], count, centre[l]).scale;
        }
    const Lanes<N> inverse = Lanes<N>(1.0) / scale;
    const bool exact = NoneSet<N>(~((Abs(inverse).v < inf) & ((inverse * scale).v == Lanes<N>(1.0).v)));
    if (exact) {
        for (std::size_t k = 0; k < count; ++k) t[k] = (x[k] - centre) * inverse;
        // A lane's own t, N of its points at a time.
        for (int l = 0; l < N; ++l) {
            const double c = centre[l];
            const double r = inverse[l];
            std::size_t k = 0;
            for (; k + N <= count; k += N) {
                Lanes<N> v;
                std::memcpy(&v.v, wx[l] + k, sizeof v.v);
                v = (v - Lanes<N>(c)) * Lanes<N>(r);
                std::memcpy(own[l] + k, &v.v, sizeof v.v);
            }
            for (; k < count; ++k) own[l][k] = (wx[l][k] - c) * r;
        }
    } else {
        for (std::size_t k = 0; k < count; ++k) t[k] = (x[k] - centre) / scale;
        for (int l = 0; l < N; ++l)
            for (std::size_t k = 0; k < count; ++k) own[l][k] = (wx[l][k] - centre[l]) / scale[l];
    }
}

// t = (x - mean) / s for one window, into t: ScaledLanes' steps in one lane.
inline void ScaledRow(const double* wx, std::size_t count, double* t) {
    double total = 0.0;
    for (std::size_t k = 0; k < count; ++k) total = total + wx[k];
    const VariableChange change = ChangeOfVariable(wx, count, total / static_cast<double>(count));
    const double inverse = 1.0 / change.scale;
    if (std::isfinite(inverse) && inverse * change.scale == 1.0)
        for (std::size_t k = 0; k < count; ++k) t[k] = (wx[k] - change.centre) * inverse;
    else
        for (std::size_t k = 0; k < count; ++k) t[k] = (wx[k] - change.centre) / change.scale;
}

// The absolute residuals |y - fit(t)| of the lanes' fits c, side by side into residual. Returns
// their sums, which are NaN exactly where a residual is NaN (they are all >= 0).
template <int D, int N>
HWY_INLINE Lanes<N> ResidualsLanes(const Lanes<N>* c, const Lanes<N>* y, const Lanes<N>* t, std::size_t count,
                                   Lanes<N>* residual) {
    Lanes<N> probe(0.0);
    for (std::size_t k = 0; k < count; ++k) {
        const Lanes<N> r = Abs(y[k] - Horner<D>(c, t[k]));
        residual[k] = r;
        probe = probe + r;
    }
    return probe;
}

// Element `at` of M values side by side sorted by Network, all of it in registers: the values
// read at once, the element taken by comparing its index with each place.
template <std::size_t M, const auto& Network, int N>
HWY_INLINE Lanes<N> SortedLanesAt(const Lanes<N>* values, std::size_t at) {
    Lanes<N> a[M];
    for (std::size_t i = 0; i < M; ++i) a[i] = values[i];
    RunNetwork<Network>(a, std::make_index_sequence<Network.size()>{});
    Lanes<N> r = a[0];
    for (std::size_t i = 1; i < M; ++i)
        if (i == at) r = a[i];
    return r;
}

// The medians of N windows of the same n <= kNetworkWindow values without NaN, through one
// network. values (the residuals side by side, as ResidualsLanes left them) has room for
// kNetworkWindow, +inf past the first n (which leaves the n smallest in front).
template <int N>
HWY_INLINE Lanes<N> NetworkMediansLanes(const Lanes<N>* values, std::size_t n) {
    static_assert(kNetworkWindow == 16, "the networks of 8 and 16 values cover every short window");
    return n <= 8 ? SortedLanesAt<8, kNetwork8>(values, n / 2) : SortedLanesAt<16, kNetwork16>(values, n / 2);
}

}  // namespace vantrel::smoothing_detail::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif  // VANTREL_SMOOTHING_LANES_INL_H_

// Steps 1 to 3 of the smoother for N points side by side: their windows, distance weights and
// change of variable.
//
// Per target (README.md): the toggle lets this header through once for each target that
// foreach_target.h compiles, where an include guard would let it through only once.
#if defined(VANTREL_SMOOTHING_SIMD_WINDOW_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef VANTREL_SMOOTHING_SIMD_WINDOW_INL_H_
#undef VANTREL_SMOOTHING_SIMD_WINDOW_INL_H_
#else
#define VANTREL_SMOOTHING_SIMD_WINDOW_INL_H_
#endif

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include <hwy/highway.h>

#include "core/numeric/FitFormulas.h"
#include "core/numeric/PolyFit.h"
#include "core/smoothing/simd/LaneWindow.h"
#include "core/smoothing/simd/Pack-inl.h"
#include "core/smoothing/simd/Pack.h"
#include "core/smoothing/simd/SmoothPoints.h"
#include "core/smoothing/simd/Workspace.h"

HWY_BEFORE_NAMESPACE();  // what follows is compiled with this target's instructions
namespace vantrel::smoothing_detail::HWY_NAMESPACE {  // this target's copy (N_AVX2, ...)

// The tricube distance weights of N windows at once (see TricubeWeights) into w. The largest
// distance skips NaN as the scalar step does: starting from -inf, which no distance can be, and
// NaN where every distance was NaN. xAt(k) gives the lanes' x of window point k.
template <int N, class XAt>
void TricubeLanes(const XAt& xAt, const std::size_t (&target)[N], std::size_t count, Pack<N>* w) {
    constexpr double kNone = -std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    Pack<N> xt;
    for (int l = 0; l < N; ++l) xt.Set(l, xAt(target[l])[l]);
    Pack<N> largest(kNone);
    for (std::size_t k = 0; k < count; ++k) {
        const Pack<N> d = Abs(xAt(k) - xt);
        w[k] = d;
        largest = Larger(d, largest);
    }
    const Pack<N> scale = Select(largest == Pack<N>(kNone), Pack<N>(kNaN), largest);
    for (std::size_t k = 0; k < count; ++k) w[k] = TricubeWeight(w[k] / scale);
}

// The lanes whose x is a positive normal number.
template <int N>
HWY_INLINE Mask<N> NormalPositive(Pack<N> x) {
    const Mask<N> field = (BitsOf(x) >> 52) & 0x7ff;
    return (x > Pack<N>(0.0)) & (field >= 1) & (field <= 2046);
}

// PowerOfTwoScale of every lane's x from its bits, where x is a positive normal number (the other
// lanes' results mean nothing): frexp's exponent is the exponent field - 1022, one less where the
// fraction is exactly 1/2 (no mantissa bits), at most 1023; 2 to its power is normal.
template <int N>
HWY_INLINE Pack<N> PowerOfTwoScales(Pack<N> x) {
    const Mask<N> bits = BitsOf(x);
    const Mask<N> field = (bits >> 52) & 0x7ff;
    const Mask<N> half = (bits & 0xfffffffffffff) == 0;  // -1 where the fraction is 1/2
    Mask<N> exponent = field - 1022 + half;
    exponent = exponent > 1023 ? Mask<N>{} + 1023 : exponent;
    return PackOfBits<N>((exponent + 1023) << 52);
}

// t = (x - mean) / s for N windows at once, each lane ChangeOfVariable's steps: side by side into
// t from their x side by side, and each lane's own in a row into own[l] from its window wx[l]. A
// lane whose distances are not all finite (their sum says so) takes ChangeOfVariable itself. s is
// a power of two, so dividing by it is multiplying by its reciprocal wherever that is a double.
template <int N>
void ScaledLanes(const double* const (&wx)[N], const Pack<N>* x, std::size_t count, Pack<N>* t,
                 double* const (&own)[N]) {
    Pack<N> total(0.0);
    for (std::size_t k = 0; k < count; ++k) total = total + x[k];
    const double n = static_cast<double>(count);
    Pack<N> centre;
    for (int l = 0; l < N; ++l) centre.Set(l, total[l] / n);
    Pack<N> largest(0.0);
    Pack<N> probe(0.0);
    for (std::size_t k = 0; k < count; ++k) {
        const Pack<N> d = Abs(x[k] - centre);
        largest = Larger(d, largest);
        probe = probe + d;
    }
    Pack<N> scale = PowerOfTwoScales(largest);
    // Lanes whose largest distance is not a normal number, or whose distances are not all finite
    // (their sum says so), take the scalar steps.
    const Pack<N> inf(std::numeric_limits<double>::infinity());
    const Mask<N> general = ~NormalPositive(largest) | ~(probe < inf);
    if (!NoneSet<N>(general))
        for (int l = 0; l < N; ++l) {
            if (general[l] == 0) continue;
            scale.Set(l, std::isfinite(probe[l]) ? PowerOfTwoScale(largest[l])
                                                 : ChangeOfVariable(wx[l], count, centre[l]).scale);
        }
    const Pack<N> inverse = Pack<N>(1.0) / scale;
    const bool exact = NoneSet<N>(~((Abs(inverse) < inf) & (inverse * scale == Pack<N>(1.0))));
    if (exact) {
        for (std::size_t k = 0; k < count; ++k) t[k] = (x[k] - centre) * inverse;
        // A lane's own t, N of its points at a time.
        for (int l = 0; l < N; ++l) {
            const double c = centre[l];
            const double r = inverse[l];
            std::size_t k = 0;
            for (; k + N <= count; k += N)
                ((Pack<N>::Load(wx[l] + k) - Pack<N>(c)) * Pack<N>(r)).Store(own[l] + k);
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

// Steps 1 to 3 for N points, and their data side by side. x, y and t are made again only where
// a lane's window has moved (the same windows at the ends, or everywhere when the window holds
// all points); the x and y of the lanes are gathered once. Where every lane has the same long
// window they stay in a row, unless sideBySide asks for them side by side all the same (the
// rows of the statistics read them so).
template <int N>
void Prepare(const SmoothingRun& run, const std::size_t (&point)[N], bool sideBySide, Group<N>& group,
             LaneWindow (&lane)[N]) {
    const std::size_t count = 2 * run.h + 1;
    std::size_t start[N];
    std::size_t target[N];
    bool moved = false;
    bool shared = count > kNetworkWindow && !sideBySide;
    for (int l = 0; l < N; ++l) {
        start[l] = WindowStart(point[l], run.h, run.n);
        target[l] = point[l] - start[l];
        moved |= group.lanes[l].tStart != start[l];
        shared &= start[l] == start[0];
    }
    for (int l = 0; l < N; ++l) {
        lane[l].y = run.y + start[l];
        lane[l].t = group.lanes[shared ? 0 : l].t.data();
        lane[l].residual = group.lanes[l].residual.data();
        lane[l].target = target[l];
    }
    if (moved) {
        const double* wx[N];
        const double* wy[N];
        double* t[N];
        for (int l = 0; l < N; ++l) {
            wx[l] = run.x + start[l];
            wy[l] = run.y + start[l];
            t[l] = group.lanes[l].t.data();
            group.lanes[l].tStart = start[l];
        }
        if (shared) {
            ScaledRow(wx[0], count, t[0]);
        } else {
            for (std::size_t k = 0; k < count; ++k) {
                group.x[k] = Across(wx, k);
                group.y[k] = Across(wy, k);
            }
            ScaledLanes<N>(wx, group.x.data(), count, group.t.data(), t);
        }
        group.shared = shared;
    }
    if (shared) {
        const double* x = run.x + start[0];
        TricubeLanes<N>([&](std::size_t k) { return Pack<N>(x[k]); }, target, count, group.tricube.data());
    } else {
        TricubeLanes<N>([&](std::size_t k) { return group.x[k]; }, target, count, group.tricube.data());
    }
    // Weights the points carry from a round over the whole curve: a window's distance weights
    // times those of its points, as the plain smoother multiplies them.
    if (run.pointWeights != nullptr) {
        const double* weights[N];
        for (int l = 0; l < N; ++l) weights[l] = run.pointWeights + start[l];
        for (std::size_t k = 0; k < count; ++k) group.tricube[k] = group.tricube[k] * Across(weights, k);
    }
}

}  // namespace vantrel::smoothing_detail::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();  // back to the base target's instructions

#endif  // VANTREL_SMOOTHING_SIMD_WINDOW_INL_H_

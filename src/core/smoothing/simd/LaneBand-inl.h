// One lane's pass over its own window for the median of its absolute residuals: the residuals of
// consecutive window points side by side in a vector (the lane's y and t lie in a row), counted
// against the lane's median guess, the ones in its band packed into the guess's band by the
// vector's compress. Each point's residual takes exactly the steps of ResidualsLanes (y minus the
// fit by Horner's rule, the sign cleared), so the values are the same bits.
//
// Per target (README.md): the toggle lets this header through once for each target that
// foreach_target.h compiles, where an include guard would let it through only once.
#if defined(VANTREL_SMOOTHING_SIMD_LANE_BAND_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef VANTREL_SMOOTHING_SIMD_LANE_BAND_INL_H_
#undef VANTREL_SMOOTHING_SIMD_LANE_BAND_INL_H_
#else
#define VANTREL_SMOOTHING_SIMD_LANE_BAND_INL_H_
#endif

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include <hwy/highway.h>

#include "core/numeric/Vec.h"
#include "core/smoothing/WindowMedian.h"

HWY_BEFORE_NAMESPACE();  // what follows is compiled with this target's instructions
namespace vantrel::smoothing_detail::HWY_NAMESPACE {  // this target's copy (N_AVX2, ...)
namespace hn = hwy::HWY_NAMESPACE;                    // Highway's operations for this target

// Horner's rule as Horner<D> in PolyKernels.h, step for step, on Highway's vectors (which that
// template, compiled without the target's instructions, cannot take).
template <int D, class V>
HWY_INLINE V HornerOf(const V* c, V t) {
    V r = c[D];
    for (int k = D - 1; k >= 0; --k) r = r * t + c[k];
    return r;
}

// Stores the lanes of r where keep is true at out, packed in their order (out has room for a whole
// vector); returns how many. AVX-512 packs them in a register; the narrower vectors store each
// lane and step past the ones kept.
template <class V, class M>
HWY_INLINE std::size_t PackInto(V r, M keep, double* out) {
#if HWY_ARCH_X86 && HWY_TARGET <= HWY_AVX3  // every AVX-512 target
    _mm512_storeu_pd(out, _mm512_maskz_compress_pd(keep.raw, r.raw));
    return static_cast<std::size_t>(__builtin_popcount(keep.raw));
#else
    const hn::ScalableTag<double> d;
    constexpr std::size_t N = hn::MaxLanes(d);
    HWY_ALIGN double value[N];
    hn::Store(r, d, value);
    // One bit a lane; StoreMaskBits may write 8 bytes however few lanes there are.
    std::uint8_t bits[std::max<std::size_t>(8, (N + 7) / 8)] = {};
    hn::StoreMaskBits(d, keep, bits);
    std::size_t n = 0;
    for (std::size_t i = 0; i < N; ++i) {
        out[n] = value[i];
        n += (bits[i / 8] >> (i % 8)) & 1u;
    }
    return n;
#endif
}

// Calls visit(r, valid, k) for the absolute residuals of the window points [k, k + Lanes) of one
// lane, in order; count >= Lanes. The last block ends with the window: it overlaps the one before
// and only its points not visited yet are valid.
template <int D, class Visit>
[[gnu::always_inline]] inline void ForEachResidualBlock(const double* c, const double* y, const double* t,
                                                        std::size_t count, Visit&& visit) {
    const hn::ScalableTag<double> d;
    using V = hn::Vec<decltype(d)>;
    constexpr std::size_t N = hn::MaxLanes(d);
    V cv[D + 1];
    for (int j = 0; j <= D; ++j) cv[j] = hn::Set(d, c[j]);
    const auto all = hn::FirstN(d, N);
    std::size_t k = 0;
    for (; k + N <= count; k += N)
        visit(hn::Abs(hn::LoadU(d, y + k) - HornerOf<D>(cv, hn::LoadU(d, t + k))), all, k);
    if (k < count) {
        const std::size_t last = count - N;
        const auto fresh = hn::Not(hn::FirstN(d, k - last));
        visit(hn::Abs(hn::LoadU(d, y + last) - HornerOf<D>(cv, hn::LoadU(d, t + last))), fresh, last);
    }
}

// The lane's residuals counted against guess: how many lie below its band and in it, the ones in
// it stored in guess.Band() (room for count + Lanes values). Returns whether any is NaN.
template <int D>
bool CountBand(const double* c, const double* y, const double* t, std::size_t count, BandMedian& guess,
               BandCounts& counts) {
    const hn::ScalableTag<double> d;
    const hn::RebindToSigned<decltype(d)> di;
    const auto low = hn::Set(d, guess.Low());
    const auto high = hn::Set(d, guess.High());
    // The sum of values that are all >= 0 is NaN exactly where one of them is.
    auto probe = hn::Zero(d);
    // Counts down by one in every lane where a value lies below the band (a true mask is -1).
    auto below = hn::Zero(di);
    double* band = guess.Band();
    std::size_t inBand = 0;
    ForEachResidualBlock<D>(c, y, t, count, [&](auto r, auto valid, std::size_t) {
        const auto v = hn::IfThenElseZero(valid, r);
        probe = probe + v;
        below = below + hn::BitCast(di, hn::VecFromMask(d, hn::And(valid, v < low)));
        inBand += PackInto(v, hn::And(valid, hn::And(v >= low, v <= high)), band + inBand);
    });
    counts = BandCounts{static_cast<std::size_t>(-hn::GetLane(hn::SumOfLanes(di, below))), inBand};
    return std::isnan(hn::GetLane(hn::SumOfLanes(d, probe)));
}

// Stores the lane's residuals whose value v passes keep(v) into out (room for count + Lanes
// values), in order; returns how many.
template <int D, class Keep>
std::size_t CollectResiduals(const double* c, const double* y, const double* t, std::size_t count,
                             double* out, Keep&& keep) {
    std::size_t kept = 0;
    ForEachResidualBlock<D>(c, y, t, count, [&](auto r, auto valid, std::size_t) {
        const auto in = hn::And(valid, keep(r));
        kept += PackInto(r, in, out + kept);
    });
    return kept;
}

// The lane's residuals, all in order, into out.
template <int D>
void AllResiduals(const double* c, const double* y, const double* t, std::size_t count, double* out) {
    const hn::ScalableTag<double> d;
    ForEachResidualBlock<D>(c, y, t, count, [&](auto r, auto, std::size_t k) { hn::StoreU(r, d, out + k); });
}

// The median of the lane's residuals (count odd, none NaN) when CountBand found it outside the
// guess's band. One more pass takes the values in a stretch beside the band on the median's side,
// as wide as the band's density says should hold it with room to spare; if the median lies even
// further out, a last pass takes every value beyond that stretch. The guess then follows the
// median, as after a full selection.
template <int D>
double MissedMedian(const double* c, const double* y, const double* t, std::size_t count,
                    const BandCounts& counts, BandMedian& guess) {
    const hn::ScalableTag<double> d;
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const std::size_t k = count / 2 + 1;
    double* band = guess.Band();
    const double low = guess.Low();
    const double high = guess.High();
    double median;
    if (!(low <= high)) {
        // No band yet: every value.
        AllResiduals<D>(c, y, t, count, band);
        median = SelectKth(band, count, k);
    } else {
        const bool below = counts.below >= k;
        // How many values lie between the band and the median, the median included.
        const std::size_t beyond = below ? counts.below - k + 1 : k - counts.below - counts.inBand;
        const double width = high - low;
        double reach = kInf;
        if (counts.inBand > 0 && width > 0.0)
            reach = 2.0 * static_cast<double>(beyond + 4) * width / static_cast<double>(counts.inBand);
        if (!(reach < kInf)) reach = kInf;
        if (below) {
            const auto lowV = hn::Set(d, low);
            const auto from = hn::Set(d, low - reach);
            const std::size_t near = CollectResiduals<D>(
                c, y, t, count, band, [&](auto r) { return hn::And(r >= from, r < lowV); });
            const std::size_t under = counts.below - near;  // below low - reach
            if (under < k) {
                median = SelectSmall(band, near, k - under);
            } else {
                const std::size_t far =
                    CollectResiduals<D>(c, y, t, count, band, [&](auto r) { return r < from; });
                median = SelectKth(band, far, k);
            }
        } else {
            const auto highV = hn::Set(d, high);
            const auto to = hn::Set(d, high + reach);
            const std::size_t near = CollectResiduals<D>(c, y, t, count, band,
                                                         [&](auto r) { return hn::And(r > highV, r <= to); });
            const std::size_t upTo = counts.below + counts.inBand;  // at most high
            if (k <= upTo + near) {
                median = SelectSmall(band, near, k - upTo);
            } else {
                const std::size_t far =
                    CollectResiduals<D>(c, y, t, count, band, [&](auto r) { return r > to; });
                median = SelectKth(band, far, k - upTo - near);
            }
        }
    }
    guess.Missed(median);
    return median;
}

}  // namespace vantrel::smoothing_detail::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();  // back to the base target's instructions

#endif  // VANTREL_SMOOTHING_SIMD_LANE_BAND_INL_H_

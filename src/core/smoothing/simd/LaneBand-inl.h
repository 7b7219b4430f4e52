// One lane's pass over its own window for the median of its absolute residuals: the residuals of
// consecutive window points side by side in a pack (the lane's y and t lie in a row), counted
// against the lane's median guess, the ones in its band packed into the guess's band. Each
// point's residual is the AbsoluteResidual of every other step, so the values are the same bits.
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

#include "core/numeric/FitFormulas.h"
#include "core/numeric/Vec.h"
#include "core/smoothing/WindowMedian.h"
#include "core/smoothing/simd/Pack-inl.h"
#include "core/smoothing/simd/Pack.h"

HWY_BEFORE_NAMESPACE();  // what follows is compiled with this target's instructions
namespace vantrel::smoothing_detail::HWY_NAMESPACE {  // this target's copy (N_AVX2, ...)

// A pack of this target's full width: consecutive points of one lane's window.
using Block = Pack<kLanes>;

// Calls visit(r, valid, k) for the absolute residuals r of the window points [k, k + kLanes) of
// one lane, in order; count >= kLanes. The last block ends with the window: it overlaps the one
// before and only its points not visited yet are valid.
template <int D, class Visit>
[[gnu::always_inline]] inline void ForEachResidualBlock(const double* c, const double* y, const double* t,
                                                        std::size_t count, Visit&& visit) {
    Block cv[D + 1];
    for (int j = 0; j <= D; ++j) cv[j] = Block(c[j]);
    const Mask<kLanes> all = Mask<kLanes>{} - 1;
    std::size_t k = 0;
    for (; k + kLanes <= count; k += kLanes)
        visit(AbsoluteResidual<D>(cv, Block::Load(y + k), Block::Load(t + k)), all, k);
    if (k < count) {
        const std::size_t last = count - kLanes;
        const Mask<kLanes> fresh = LaneIndices<kLanes>() >= static_cast<std::int64_t>(k - last);
        visit(AbsoluteResidual<D>(cv, Block::Load(y + last), Block::Load(t + last)), fresh, last);
    }
}

// The lane's residuals counted against guess: how many lie below its band and in it, the ones in
// it stored in guess.Band() (room for count + kLanes values). Returns whether any is NaN.
template <int D>
bool CountBand(const double* c, const double* y, const double* t, std::size_t count, BandMedian& guess,
               BandCounts& counts) {
    const Block low(guess.Low());
    const Block high(guess.High());
    // The sum of values that are all >= 0 is NaN exactly where one of them is.
    Block probe(0.0);
    // Counts down by one in every lane where a value lies below the band (a set mask is -1).
    Mask<kLanes> below{};
    double* band = guess.Band();
    std::size_t inBand = 0;
    ForEachResidualBlock<D>(c, y, t, count, [&](Block r, Mask<kLanes> valid, std::size_t) {
        const Block v = Select(valid, r, Block(0.0));
        probe = probe + v;
        below = below + (valid & (v < low));
        inBand += CompressInto(v, valid & (v >= low) & (v <= high), band + inBand);
    });
    std::int64_t under = 0;
    for (int l = 0; l < kLanes; ++l) under -= below[l];
    counts = BandCounts{static_cast<std::size_t>(under), inBand};
    return !NoneSet<kLanes>(IsNaN(probe));
}

// Stores the lane's residuals r for which keep(r) holds into out (room for count + kLanes
// values), in order; returns how many.
template <int D, class Keep>
std::size_t CollectResiduals(const double* c, const double* y, const double* t, std::size_t count,
                             double* out, Keep&& keep) {
    std::size_t kept = 0;
    ForEachResidualBlock<D>(c, y, t, count, [&](Block r, Mask<kLanes> valid, std::size_t) {
        kept += CompressInto(r, valid & keep(r), out + kept);
    });
    return kept;
}

// The lane's residuals, all in order, into out; returns out.
template <int D>
double* AllResiduals(const double* c, const double* y, const double* t, std::size_t count, double* out) {
    ForEachResidualBlock<D>(c, y, t, count, [&](Block r, Mask<kLanes>, std::size_t k) { r.Store(out + k); });
    return out;
}

// The median of the lane's residuals (count odd, none NaN) when CountBand found it outside the
// guess's band. One more pass takes the values in a stretch beside the band on the median's side,
// as wide as the band's density says should hold it with room to spare; if the median lies even
// further out, a last pass takes every value beyond that stretch. The guess then follows the
// median, as after a full selection.
template <int D>
double MissedMedian(const double* c, const double* y, const double* t, std::size_t count,
                    const BandCounts& counts, BandMedian& guess) {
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
            const Block lowV(low);
            const Block from(low - reach);
            const std::size_t near =
                CollectResiduals<D>(c, y, t, count, band, [&](Block r) { return (r >= from) & (r < lowV); });
            const std::size_t under = counts.below - near;  // below low - reach
            if (under < k) {
                median = SelectSmall(band, near, k - under);
            } else {
                const std::size_t far =
                    CollectResiduals<D>(c, y, t, count, band, [&](Block r) { return r < from; });
                median = SelectKth(band, far, k);
            }
        } else {
            const Block highV(high);
            const Block to(high + reach);
            const std::size_t near =
                CollectResiduals<D>(c, y, t, count, band, [&](Block r) { return (r > highV) & (r <= to); });
            const std::size_t upTo = counts.below + counts.inBand;  // at most high
            if (k <= upTo + near) {
                median = SelectSmall(band, near, k - upTo);
            } else {
                const std::size_t far =
                    CollectResiduals<D>(c, y, t, count, band, [&](Block r) { return r > to; });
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

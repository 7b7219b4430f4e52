// The robustness rounds of N points side by side, counted as RoundCycles counts each point's: the
// same rounds made and the same whole cycles skipped, with the lanes' fits compared in one pass.
//
// Per target (README.md): the toggle lets this header through once for each target that
// foreach_target.h compiles, where an include guard would let it through only once.
#if defined(VANTREL_SMOOTHING_SIMD_ROUNDS_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef VANTREL_SMOOTHING_SIMD_ROUNDS_INL_H_
#undef VANTREL_SMOOTHING_SIMD_ROUNDS_INL_H_
#else
#define VANTREL_SMOOTHING_SIMD_ROUNDS_INL_H_
#endif

#include <cstdint>

#include <hwy/highway.h>

#include "core/smoothing/simd/Pack-inl.h"
#include "core/smoothing/simd/Pack.h"

HWY_BEFORE_NAMESPACE();  // what follows is compiled with this target's instructions
namespace vantrel::smoothing_detail::HWY_NAMESPACE {  // this target's copy (N_AVX2, ...)

// RoundCycles<D + 1> for every lane at once. The lanes start together and each makes one round
// after another until it stops, so those that have not found a cycle have made the same rounds:
// they share the mark's schedule (rounds since it moved, rounds after which it moves) and differ
// only in its bits. A lane that finds a cycle keeps its own count of the rounds left.
template <int D, int N>
class RoundCyclesLanes {
  public:
    // Before the first round, with the fits that the lanes start from.
    void Start(long long rounds, const Pack<N> (&fit)[D + 1]) {
        m_left = Mask<N>{} + static_cast<std::int64_t>(rounds);
        m_cycle = Mask<N>{};
        for (int j = 0; j <= D; ++j) m_mark[j] = fit[j];
        m_sinceMark = 0;
        m_markSpan = 1;
    }

    // The lanes whose next round is the last one to be made (as RoundCycles::LastRound).
    HWY_INLINE Mask<N> LastRound() const { return m_left == 1; }

    // After a round that produced `fit` in the lanes `refitted` (the others made no round): the
    // lanes among them that make another round (as RoundCycles::More in each).
    HWY_INLINE Mask<N> More(const Pack<N> (&fit)[D + 1], Mask<N> refitted) {
        m_left = refitted ? m_left - 1 : m_left;
        Mask<N> more = refitted & (m_left > 0);
        const Mask<N> looking = more & ~m_cycle;
        if (NoneSet<N>(looking)) return more;
        ++m_sinceMark;
        Mask<N> same = looking;
        for (int j = 0; j <= D; ++j) same &= SameBits(fit[j], m_mark[j]);
        if (!NoneSet<N>(same))
            for (int l = 0; l < N; ++l) {
                if (same[l] == 0) continue;
                m_cycle[l] = -1;
                m_left[l] %= m_sinceMark;
                if (m_left[l] <= 0) more[l] = 0;
            }
        if (m_sinceMark == m_markSpan) {
            // Lanes that just closed a cycle no longer look at the mark.
            for (int j = 0; j <= D; ++j) m_mark[j] = fit[j];
            m_markSpan *= 2;
            m_sinceMark = 0;
        }
        return more;
    }

  private:
    Mask<N> m_left;   // rounds still to make
    Mask<N> m_cycle;  // lanes that found their cycle
    Pack<N> m_mark[D + 1];
    std::int64_t m_sinceMark = 0;  // rounds since the mark was set
    std::int64_t m_markSpan = 1;   // rounds after which the mark moves on
};

}  // namespace vantrel::smoothing_detail::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();  // back to the base target's instructions

#endif  // VANTREL_SMOOTHING_SIMD_ROUNDS_INL_H_

// The robustness rounds of N points side by side, counted as RoundCycles counts each point's: the
// same rounds made and the same whole cycles skipped, with the lanes' fits compared in one pass.
// Per target, as Lanes-inl.h (included from the smoother's per-target part).
#if defined(VANTREL_SMOOTHING_REWEIGHTED_ROUNDS_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef VANTREL_SMOOTHING_REWEIGHTED_ROUNDS_INL_H_
#undef VANTREL_SMOOTHING_REWEIGHTED_ROUNDS_INL_H_
#else
#define VANTREL_SMOOTHING_REWEIGHTED_ROUNDS_INL_H_
#endif

#include <cstdint>

#include "core/smoothing/Lanes-inl.h"
#include "core/smoothing/Lanes.h"

HWY_BEFORE_NAMESPACE();
namespace vantrel::smoothing_detail::HWY_NAMESPACE {

// RoundCycles<D + 1> for every lane at once. The lanes start together and each makes one round
// after another until it stops, so those that have not found a cycle have made the same rounds:
// they share the mark's schedule (rounds since it moved, rounds after which it moves) and differ
// only in its bits. A lane that finds a cycle keeps its own count of the rounds left.
template <int D, int N>
class RoundCyclesLanes {
  public:
    using Bits = typename Lanes<N>::Bits;

    // Before the first round, with the fits that the lanes start from.
    void Start(long long rounds, const Lanes<N> (&fit)[D + 1]) {
        left_ = Bits{} + static_cast<std::int64_t>(rounds);
        cycle_ = Bits{};
        for (int j = 0; j <= D; ++j) mark_[j] = fit[j];
        sinceMark_ = 0;
        markSpan_ = 1;
    }

    // The lanes whose next round is the last one to be made (as RoundCycles::LastRound).
    HWY_INLINE Bits LastRound() const { return left_ == 1; }

    // After a round that produced `fit` in the lanes `refitted` (the others made no round): the
    // lanes among them that make another round (as RoundCycles::More in each).
    HWY_INLINE Bits More(const Lanes<N> (&fit)[D + 1], Bits refitted) {
        left_ = refitted ? left_ - 1 : left_;
        Bits more = refitted & (left_ > 0);
        const Bits looking = more & ~cycle_;
        if (NoneSet<N>(looking)) return more;
        ++sinceMark_;
        Bits same = looking;
        for (int j = 0; j <= D; ++j) same &= (Bits)fit[j].v == (Bits)mark_[j].v;
        if (!NoneSet<N>(same))
            for (int l = 0; l < N; ++l) {
                if (same[l] == 0) continue;
                cycle_[l] = -1;
                left_[l] %= sinceMark_;
                if (left_[l] <= 0) more[l] = 0;
            }
        if (sinceMark_ == markSpan_) {
            // Lanes that just closed a cycle no longer look at the mark.
            for (int j = 0; j <= D; ++j) mark_[j] = fit[j];
            markSpan_ *= 2;
            sinceMark_ = 0;
        }
        return more;
    }

  private:
    Bits left_;   // rounds still to make
    Bits cycle_;  // lanes that found their cycle
    Lanes<N> mark_[D + 1];
    std::int64_t sinceMark_ = 0;  // rounds since the mark was set
    std::int64_t markSpan_ = 1;   // rounds after which the mark moves on
};

}  // namespace vantrel::smoothing_detail::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif  // VANTREL_SMOOTHING_REWEIGHTED_ROUNDS_INL_H_

// Counts the robustness rounds of a fit and skips the whole cycles its fits fall into.
//
// A round is a function of the fit alone, so once a fit comes round again the remaining rounds
// only repeat that cycle: it is enough to make the rounds that bring the fit to where the whole
// count would end. ("Robust iter" has no upper bound, and most fits fall into a
// short cycle within some dozens of rounds.) The cycle is found by Brent's method: a mark that
// moves on to the current fit after 1, 2, 4, ... rounds, and a cycle as soon as a fit has the
// mark's bits.
#pragma once

#include <algorithm>
#include <cstring>

namespace vantrel {

// N is the number of values in a fit.
template <int N>
class RoundCycles {
  public:
    // Before the first round, with the fit that it starts from.
    void Start(long long rounds, const double* fit) {
        left_ = rounds;
        std::copy(fit, fit + N, mark_);
        sinceMark_ = 0;
        markSpan_ = 1;
        cycleFound_ = false;
    }

    // Before a round: whether it is the last one to be made. (A round may also turn out to be
    // the last because it closes a cycle; that is known only after it.)
    bool LastRound() const { return left_ == 1; }

    // After a round that produced `fit`: whether another round is to be made.
    bool More(const double* fit) {
        if (--left_ <= 0) return false;
        if (cycleFound_) return true;
        ++sinceMark_;
        if (std::memcmp(fit, mark_, sizeof mark_) == 0) {
            cycleFound_ = true;
            left_ %= sinceMark_;
            return left_ > 0;
        }
        if (sinceMark_ == markSpan_) {
            std::copy(fit, fit + N, mark_);
            markSpan_ *= 2;
            sinceMark_ = 0;
        }
        return true;
    }

  private:
    long long left_ = 0;  // rounds still to make
    double mark_[N] = {};
    long long sinceMark_ = 0;  // rounds since the mark was set
    long long markSpan_ = 1;   // rounds after which the mark moves on
    bool cycleFound_ = false;
};

}  // namespace vantrel

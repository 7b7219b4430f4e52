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
        m_left = rounds;
        std::copy(fit, fit + N, m_mark);
        m_sinceMark = 0;
        m_markSpan = 1;
        m_cycleFound = false;
    }

    // Before a round: whether it is the last one to be made. (A round may also turn out to be
    // the last because it closes a cycle; that is known only after it.)
    bool LastRound() const { return m_left == 1; }

    // After a round that produced `fit`: whether another round is to be made.
    bool More(const double* fit) {
        if (--m_left <= 0) return false;
        if (m_cycleFound) return true;
        ++m_sinceMark;
        if (std::memcmp(fit, m_mark, sizeof m_mark) == 0) {
            m_cycleFound = true;
            m_left %= m_sinceMark;
            return m_left > 0;
        }
        if (m_sinceMark == m_markSpan) {
            std::copy(fit, fit + N, m_mark);
            m_markSpan *= 2;
            m_sinceMark = 0;
        }
        return true;
    }

  private:
    long long m_left = 0;  // rounds still to make
    double m_mark[N] = {};
    long long m_sinceMark = 0;  // rounds since the mark was set
    long long m_markSpan = 1;   // rounds after which the mark moves on
    bool m_cycleFound = false;
};

}  // namespace vantrel

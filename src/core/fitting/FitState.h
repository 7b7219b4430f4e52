// The dialog's point and fit state as a plain class: the loaded points, the fitted values,
// and whether a shown fit still belongs to the current points and parameters. The window
// wires its handlers to it and applies what it answers to the graph and the results box.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/fitting/FitRequest.h"
#include "core/io/LoadOutcome.h"
#include "core/io/ResultsText.h"

namespace vantrel {

// A fit computed but not yet shown: what the user is told, and the fitted values (empty when
// refused).
struct ComputedFit {
    FitOutcome outcome;
    std::vector<double> fitted;
};

class FitState {
  public:
    int Items() const { return static_cast<int>(m_x.size()); }
    bool HasPoints() const { return !m_x.empty(); }
    bool FitShown() const { return m_bFitShown; }

    // The arrays the graph series borrow; null while there are none. They stay valid until
    // the next ApplyLoad (points) or ShowFit (fitted values): remove the series that refer to
    // them from the graph first.
    const double* XValues() const { return m_x.empty() ? nullptr : m_x.data(); }
    const double* YValues() const { return m_y.empty() ? nullptr : m_y.data(); }
    const double* FitValues() const { return m_fit.empty() ? nullptr : m_fit.data(); }
    // The 95% band of the last fit (as long as the fitted values); null before the first fit.
    const double* LowerValues() const { return m_lower.empty() ? nullptr : m_lower.data(); }
    const double* UpperValues() const { return m_upper.empty() ? nullptr : m_upper.data(); }

    // A load or paste ended. Loaded: the new points replace the old, no fit shown. Failed or
    // Unchanged: nothing changes, points and fit stay. Returns true when the points were replaced
    // (the graph's series must all be removed first).
    bool ApplyLoad(LoadOutcome& outcome);

    // Fit command, after the parameters were read and validated: runs the fit on the points with
    // its statistics (the window always shows them) and changes nothing, so that the answer,
    // refused or not, comes before the window withdraws anything. It reads only the points (and
    // writes into the arrays of fits no longer shown), so it may run on another thread as long as
    // nothing loads points and no other ComputeFit runs meanwhile. With progress, the fit reports
    // there and stops on request (the outcome is then cancelled).
    ComputedFit ComputeFit(const FitParameters& parameters, FitProgress* progress = nullptr) const;
    // Shows a fit ComputeFit made: its fitted values and band move into the state, replacing the
    // shown ones (a refused or cancelled one changes nothing); its standard errors' array goes
    // too (the per-point standard errors are not kept), to be written again by the next fit. The
    // graph's series borrow the replaced arrays: withdraw the shown fit from the graph first.
    void ShowFit(ComputedFit& computed);

    // Withdraws a shown fit (the window also removes series 1 and empties the results box).
    void ResetFit() { m_bFitShown = false; }

    // Focus left Degree, Half-window or Robust iter and the exchange succeeded: true when the
    // fit must be withdrawn (the value changed while a fit is shown). Retyping the same value
    // keeps the fit.
    bool ParameterLeft(int before, int after) const { return before != after && m_bFitShown; }
    // A mode radio button was clicked: true when the fit must be withdrawn.
    bool ModeClicked() const { return m_bFitShown; }

    // Save and Copy text: two columns, or three while a fit is shown.
    std::string ResultsText(LineEnd lineEnd) const;

  private:
    std::vector<double> m_x;
    std::vector<double> m_y;
    std::vector<double> m_fit;
    std::vector<double> m_lower;
    std::vector<double> m_upper;
    bool m_bFitShown = false;
    // The arrays of the fit shown before the current one, which nothing reads any more: the next
    // ComputeFit writes its values and statistics into them instead of into fresh memory.
    mutable std::vector<double> m_spareFit;
    mutable FitStatistics m_spare;
};

}  // namespace vantrel

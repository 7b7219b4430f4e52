#include "core/fitting/FitState.h"

#include "core/numeric/LargeArray.h"

namespace vantrel {

bool FitState::ApplyLoad(LoadOutcome& outcome) {
    // Only a load that succeeds replaces anything: a refused one may come after points that exist
    // nowhere else (pasted ones).
    if (outcome.status != LoadStatus::Loaded) return false;
    m_bFitShown = false;
    m_fit.clear();
    m_lower.clear();
    m_upper.clear();
    m_x = std::move(outcome.x);
    m_y = std::move(outcome.y);
    return true;
}

ComputedFit FitState::ComputeFit(const FitParameters& parameters, FitProgress* progress) const {
    ComputedFit computed;
    computed.fitted.swap(m_spareFit);
    ResizeLarge(computed.fitted, m_x.size());
    // A stopped fit's values are dropped below, so the fit needs no scratch array of its own.
    computed.outcome = RunFit(parameters, Items(), m_x.data(), m_y.data(), computed.fitted.data(), true,
                              progress, StopLeaves::Anything, &m_spare);
    if (computed.outcome.refused || computed.outcome.cancelled) computed.fitted.clear();
    return computed;
}

void FitState::ShowFit(ComputedFit& computed) {
    if (computed.outcome.refused || computed.outcome.cancelled) return;
    // The arrays of the fit shown until now serve the next fit.
    m_spareFit = std::move(m_fit);
    m_spare.lower = std::move(m_lower);
    m_spare.upper = std::move(m_upper);
    m_fit = std::move(computed.fitted);
    m_lower.clear();
    m_upper.clear();
    if (computed.outcome.statistics) {
        m_lower = std::move(computed.outcome.statistics->lower);
        m_upper = std::move(computed.outcome.statistics->upper);
        m_spare.se = std::move(computed.outcome.statistics->se);
    }
    m_bFitShown = true;
}

std::string FitState::ResultsText(LineEnd lineEnd) const {
    return vantrel::ResultsText(Items(), XValues(), YValues(), m_bFitShown ? FitValues() : nullptr, lineEnd);
}

}  // namespace vantrel

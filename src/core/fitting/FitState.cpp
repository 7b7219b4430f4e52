#include "core/fitting/FitState.h"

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

std::optional<std::string> FitState::Refusal(const FitParameters& parameters) const {
    return FitRefusal(parameters, Items());
}

FitOutcome FitState::Fit(const FitParameters& parameters) {
    std::vector<double> fitted(m_x.size());
    FitOutcome outcome = RunFit(parameters, Items(), m_x.data(), m_y.data(), fitted.data(), true);
    if (!outcome.refused) {
        m_fit = std::move(fitted);
        m_lower.clear();
        m_upper.clear();
        if (outcome.statistics) {
            m_lower = outcome.statistics->lower;
            m_upper = outcome.statistics->upper;
        }
        m_bFitShown = true;
    }
    return outcome;
}

std::string FitState::ResultsText(LineEnd lineEnd) const {
    return vantrel::ResultsText(Items(), XValues(), YValues(), m_bFitShown ? FitValues() : nullptr, lineEnd);
}

}  // namespace vantrel

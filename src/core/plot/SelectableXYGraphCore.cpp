#include "core/plot/SelectableXYGraphCore.h"

#include <climits>

namespace vantrel {

int SelectableXYGraphCore::FindNearestPoint(int* pSeries, int x, int y) const {
    const Rect& inside = m_rectInside;
    // Beyond this offset on either axis the squared distance alone exceeds the largest int,
    // so such a point can never be the nearest.
    constexpr long long kFarthest = 46340;
    long long best = INT_MAX;
    int result = -1;
    for (int s = 0; s < m_series.GetSize(); ++s) {
        const CTaggedGraphDataSeries& series = *m_series[s];
        if (!series.m_pX || !series.m_pY) continue;
        for (int i = 0; i < series.m_nPoints; ++i) {
            int px, py;
            if (!m_mapping.Map(series.m_pX[i], series.m_pY[i], px, py) || !inside.Contains(px, py)) continue;
            const long long dx = static_cast<long long>(px) - x, dy = static_cast<long long>(py) - y;
            if (dx > kFarthest || dx < -kFarthest || dy > kFarthest || dy < -kFarthest) continue;
            const long long d = dy * dy + dx * dx;
            if (d <= best) {
                best = d;
                result = i;
                if (pSeries) *pSeries = s;
            }
        }
    }
    return result;
}

}  // namespace vantrel

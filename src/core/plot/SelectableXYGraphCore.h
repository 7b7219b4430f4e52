// SelectableXYGraphCore: point picking (logic of CSelectableXYGraph).
//
// How a window uses it: CGraph derives from QWidget and from this class, and CXYGraph and
// CSelectableXYGraph derive from CGraph adding only window behaviour. On a left click the
// window calls FindNearestPoint (if m_bPickPoint) and sends WM_GRAPH_POINTPICKED for n >= 0,
// then UpdateCursorPos and its position and button reports.
#pragma once

#include "core/plot/XYGraphCore.h"

namespace vantrel {

class SelectableXYGraphCore : public XYGraphCore {
  public:
    bool m_bPickPoint = true;

    // Index of the drawn point nearest to client pixel (x, y), or -1; *pSeries receives its
    // series. Uses the scales and plot rectangle of the last Paint; ties go to the later point;
    // a point farther than the largest int in squared pixels is never picked.
    int FindNearestPoint(int* pSeries, int x, int y) const;
};

}  // namespace vantrel

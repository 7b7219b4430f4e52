#include "ui/graph/SelectableXYGraph.h"

#include <QMouseEvent>

CSelectableXYGraph::CSelectableXYGraph(QWidget* parent) : CXYGraph(parent) {
    // Over the plot the pointer picks points; the limit boxes keep their own text cursor.
    setCursor(Qt::CrossCursor);
}

CSelectableXYGraph::~CSelectableXYGraph() = default;

void CSelectableXYGraph::mousePressEvent(QMouseEvent* event) {
    int x = 0, y = 0;
    if (event->button() == Qt::LeftButton && m_bPickPoint && ClientPoint(event, x, y)) {
        int series = 0;
        const int point = FindNearestPoint(&series, x, y);
        if (point >= 0) ReportPointPicked(point, series);
    }
    CXYGraph::mousePressEvent(event);
}

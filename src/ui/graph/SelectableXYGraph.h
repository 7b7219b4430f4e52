// CSelectableXYGraph: the graph the main window shows. A left click reports the nearest drawn point
// (WM_GRAPH_POINTPICKED with the point and series index) before the base class' position and button
// reports; the pointer is a crosshair over the graph (the limit boxes keep their own).
#pragma once

#include "ui/graph/XYGraph.h"

class CSelectableXYGraph : public CXYGraph {
  public:
    explicit CSelectableXYGraph(QWidget* parent = nullptr);
    ~CSelectableXYGraph() override;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
};

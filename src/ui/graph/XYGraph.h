// CXYGraph: the graph window with its series and scaling. Adds the reading of the limit boxes when
// one of them loses the focus (WM_DOUBLEEDIT_KILLFOCUS) or takes Enter (WM_DOUBLEEDIT_ENTER): the
// engine takes the limits, rescales Y when X changed, and the window shows a refusal and redraws.
#pragma once

#include "ui/graph/Graph.h"

class CXYGraph : public CGraph {
  public:
    explicit CXYGraph(QWidget* parent = nullptr);
    ~CXYGraph() override;

  protected:
    bool event(QEvent* event) override;

  private:
    void OnDoubleEditKillFocus();

    bool m_bInLimitExchange = false;
};

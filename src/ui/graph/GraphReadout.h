// CGraphReadout: the one-line strip under the graph. While the pointer is over the plot it shows
// the pointer's X and Y; after a click on a point it shows that point ("Point 17: X 3.25, Y 8.1,
// fit 7.93, residual 0.17" when a fit is shown) until another point is picked or the data change.
// It listens to the graph's own reports; making it switches the graph's pointer tracking on.
#pragma once

#include <QLabel>
#include <QPointer>

#include <string>

class CGraph;

class CGraphReadout : public QLabel {
    Q_OBJECT

  public:
    CGraphReadout(CGraph* graph, QWidget* parent);
    ~CGraphReadout() override;

    // Forgets the picked point (new data or a new fit: its numbers are gone).
    void ClearPoint();
    const std::string& PointerText() const { return m_strPointer; }
    const std::string& PointText() const { return m_strPoint; }

  private:
    void OnCursorPos();
    void OnPointPicked(int point, int series);
    void Show();

    QPointer<CGraph> m_pGraph;
    std::string m_strPointer, m_strPoint;
};

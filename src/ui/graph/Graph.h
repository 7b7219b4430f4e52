// CGraph: the graph window. One focusable child window ("GraphWnd") with a one-pixel border around
// its client area and four limit boxes (ids 101 to 104) inside it. The graph engine decides
// everything it shows; this class paints the engine's canvas, places the boxes, moves the focus
// among them, and turns mouse presses into the window's reports.
//
// Reports go to the parent as sent private messages (WM_GRAPH_POINTPICKED, WM_GRAPH_CURSORPOS with
// the addresses of m_fCursorX and m_fCursorY, WM_GRAPH_LBUTTONDOWN) and, for Qt users, as the
// signals below, each emitted right after its message.
#pragma once

#include <QPointer>
#include <QWidget>

#include <string>

#include "core/plot/SelectableXYGraphCore.h"
#include "ui/graph/DoubleEdit.h"
#include "ui/platform/PlatformTypes.h"

class CGraph : public QWidget, public vantrel::SelectableXYGraphCore {
    Q_OBJECT

  public:
    explicit CGraph(QWidget* parent = nullptr);
    ~CGraph() override;

    // Client area: the window inside its border, in client coordinates from (0, 0).
    int ClientWidth() const;
    int ClientHeight() const;
    QRect ClientRect() const;  // in widget coordinates

    // Client pixel to data units (see GraphCore::UpdateCursorPos), for the current client size.
    BOOL UpdateCursorPos(int x, int y);

    // FALSE: show the limits in the boxes. TRUE: read the boxes; a refusal is shown in a message
    // box, stores nothing, and puts the stored value back into its box with the focus (limits read
    // before it keep their new values).
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    // The box with a limit id (101 to 104), or null.
    CDoubleEdit* LimitBox(int id);
    vantrel::LimitTexts CurrentBoxTexts() const;

    // Saves the picture of the whole window (as Copy graph makes it) as PNG or SVG by the file
    // name's extension; an unknown extension or a failed write is shown in a message box.
    // True when the file was written.
    bool SaveGraph(const std::string& path);

    // Puts the picture of the whole window (border, client, boxes with their current text) on the
    // clipboard. When the clipboard cannot be opened nothing happens.
    void CopyToClipboard();

    CDoubleEdit m_editXMax;
    CDoubleEdit m_editXMin;
    CDoubleEdit m_editYMax;
    CDoubleEdit m_editYMin;

  signals:
    void PointPicked(int point, int series);
    void CursorPos(float x, float y);
    void LButtonDown();
    // The pointer zoomed or panned (both axes left automatic scaling) or asked for automatic
    // scaling again (double-click, Home): the owner's AutoScl boxes follow m_bAutoScaleX/Y.
    void AutoScaleChangedByPointer();
    // The pointer left the graph.
    void PointerLeft();

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // The second press of a double click is a double click, not another button press.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;

    // Client coordinates of a mouse event; false when it lies on the border.
    bool ClientPoint(const QMouseEvent* event, int& x, int& y) const;
    // Sends WM_GRAPH_CURSORPOS to the parent and emits CursorPos.
    void ReportCursorPos();
    void ReportLButtonDown();
    void ReportPointPicked(int point, int series);

    // Shows a refused exchange; the box that refused shows the stored value again and gets the focus.
    void ShowRefusal(const vantrel::LimitExchangeResult& result);

    void RefreshLimitBoxes() override;
    void InvalidateGraph() override;
    void SetLimitBoxesReadOnly(bool xAxis, bool readOnly) override;

    // Moves the boxes to where the layout has them for the current limits and size.
    void PlaceLimitBoxes();

    // A left press starts a drag: a pan, or with Shift a rectangle to zoom into.
    bool m_bLeftDown = false;
    bool m_bPanning = false;
    bool m_bRubberBand = false;
    QPoint m_pressAt, m_rubberFrom, m_rubberTo;  // client pixels
    vantrel::AxisLimits m_limitsAtPress;

  private:
    void OnDoubleEditTab(bool shift, int id);
    void ResetZoomByPointer();
    // The dialog's next (or previous) tab stop outside the graph; null when there is none.
    QWidget* NextDlgTabItem(bool previous) const;

    QPointer<QWidget> m_pFocusBefore;  // the focus widget before the latest change
};

// Zoom and pan with the mouse on the graph window, and the readout strip under it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QWheelEvent>

#include <cmath>

#include "core/text/NumberText.h"
#include "support/GraphTestWindow.h"
#include "ui/graph/GraphReadout.h"

namespace {

// A 300 x 300 client with the points (0.5,0.5) .. (9.5,9.5) as circles of half-size 3: limits 0 to
// 10 (the data's margins rounded out), the data 3 pixels inside the plot (70, 10, 290, 245), that
// is (73, 13, 287, 242).
const double kX[] = {0.5, 2.5, 5, 7.5, 9.5};
const double kY[] = {0.5, 2.5, 5, 7.5, 9.5};
const double kFit[] = {0.5, 2.25, 5.25, 7.25, 9.5};

double XAt(int px) { return 10.0 * (px - 73) / 214; }
double YAt(int py) { return 10.0 * (242 - py) / 229; }

class GraphZoomTest : public GraphTestWindow {
  protected:
    void SetUp() override {
        GraphTestWindow::SetUp();
        m_graph->SetAutoScaleX(true);
        m_graph->SetAutoScaleY(true);
        m_graph->AddDataSeries(kX, kY, 5, 0xFF0000, 1, 3, 0);
        m_graph->grab();
        ASSERT_EQ(Limits(), (vantrel::AxisLimits{0, 10, 0, 10}));
    }
    static QPoint At(int clientX, int clientY) { return QPoint(clientX + 1, clientY + 1); }
    void Wheel(int clientX, int clientY, int delta) {
        const QPointF at = At(clientX, clientY);
        QWheelEvent wheel(at, m_graph->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_graph, &wheel);
        Settle();
    }
    std::string Box(int id) const { return m_graph->LimitBox(id)->text().toStdString(); }
};

// The limits a pointer sets are rounded to a ten-thousandth of their span's power of ten.
bool Near(double a, double b) { return std::fabs(a - b) <= 1e-3; }

// One notch in shows 80% of each span around the pointer; out undoes it. Both axes leave
// automatic scaling and the boxes show the new limits.
TEST_F(GraphZoomTest, WheelZoomsAroundThePointer) {
    QSignalSpy changed(m_graph, &CGraph::AutoScaleChangedByPointer);
    Wheel(180, 128, 120);
    const double vx = XAt(180), vy = YAt(128);
    EXPECT_TRUE(Near(m_graph->m_dXMax - m_graph->m_dXMin, 8.0)) << m_graph->m_dXMin;
    EXPECT_TRUE(Near(m_graph->m_dYMax - m_graph->m_dYMin, 8.0)) << m_graph->m_dYMin;
    EXPECT_FALSE(m_graph->m_bAutoScaleX || m_graph->m_bAutoScaleY);
    EXPECT_FALSE(m_graph->LimitBox(vantrel::kIdXMax)->isReadOnly());
    EXPECT_EQ(Box(vantrel::kIdXMin), vantrel::FormatNumber(m_graph->m_dXMin));
    EXPECT_EQ(Box(vantrel::kIdYMax), vantrel::FormatNumber(m_graph->m_dYMax));
    EXPECT_EQ(changed.count(), 1);
    // The value under the pointer stays under it, to a pixel, although the longer numbers in the
    // boxes moved the plot.
    m_graph->UpdateCursorPos(180, 128);
    EXPECT_NEAR(m_graph->m_dCursorX, vx, 8.0 / 214);
    EXPECT_NEAR(m_graph->m_dCursorY, vy, 8.0 / 229);

    Wheel(180, 128, -120);
    EXPECT_NEAR(m_graph->m_dXMin, 0.0, 1e-3);
    EXPECT_NEAR(m_graph->m_dXMax, 10.0, 1e-3);
    EXPECT_EQ(changed.count(), 2);
}

// Dragging with the left button moves the limits with the pointer; a press that hardly moves
// only picks.
TEST_F(GraphZoomTest, LeftDragPans) {
    QTest::mousePress(m_graph, Qt::LeftButton, Qt::NoModifier, At(180, 128));
    QTest::mouseMove(m_graph, At(181, 129));  // below the drag threshold
    EXPECT_EQ(Limits(), (vantrel::AxisLimits{0, 10, 0, 10}));
    QTest::mouseMove(m_graph, At(201, 105));
    QTest::mouseRelease(m_graph, Qt::LeftButton, Qt::NoModifier, At(201, 105));
    Settle();
    // The point grabbed at (180, 128) is under the pointer at (201, 105); the spans are kept.
    m_graph->UpdateCursorPos(201, 105);
    EXPECT_NEAR(m_graph->m_dCursorX, XAt(180), 10.0 / 214);
    EXPECT_NEAR(m_graph->m_dCursorY, YAt(128), 10.0 / 229);
    EXPECT_LT(m_graph->m_dXMin, -0.5);  // moved right: the left limit went below 0
    EXPECT_LT(m_graph->m_dYMin, -0.5);  // moved up
    EXPECT_TRUE(Near(m_graph->m_dXMax - m_graph->m_dXMin, 10.0));
    EXPECT_TRUE(Near(m_graph->m_dYMax - m_graph->m_dYMin, 10.0));
    EXPECT_FALSE(m_graph->m_bAutoScaleX || m_graph->m_bAutoScaleY);
    // The move after the release pans no more.
    const vantrel::AxisLimits after = Limits();
    QTest::mouseMove(m_graph, At(250, 50));
    EXPECT_EQ(Limits(), after);
}

// Shift+drag zooms into the rectangle; a double-click scales automatically again.
TEST_F(GraphZoomTest, ShiftDragZoomsIntoTheRectangleAndDoubleClickResets) {
    QTest::mousePress(m_graph, Qt::LeftButton, Qt::ShiftModifier, At(116, 60));
    QTest::mouseMove(m_graph, At(170, 100));
    EXPECT_EQ(Limits(), (vantrel::AxisLimits{0, 10, 0, 10}));  // nothing moves while the band is drawn
    QTest::mouseMove(m_graph, At(224, 150));
    QTest::mouseRelease(m_graph, Qt::LeftButton, Qt::ShiftModifier, At(224, 150));
    Settle();
    EXPECT_TRUE(Near(m_graph->m_dXMin, XAt(116))) << m_graph->m_dXMin;
    EXPECT_TRUE(Near(m_graph->m_dXMax, XAt(224))) << m_graph->m_dXMax;
    EXPECT_TRUE(Near(m_graph->m_dYMin, YAt(150))) << m_graph->m_dYMin;
    EXPECT_TRUE(Near(m_graph->m_dYMax, YAt(60))) << m_graph->m_dYMax;

    // A band of a pixel or two is a click, not a zoom.
    const vantrel::AxisLimits zoomed = Limits();
    QTest::mousePress(m_graph, Qt::LeftButton, Qt::ShiftModifier, At(150, 100));
    QTest::mouseMove(m_graph, At(151, 101));
    QTest::mouseRelease(m_graph, Qt::LeftButton, Qt::ShiftModifier, At(151, 101));
    EXPECT_EQ(Limits(), zoomed);

    QSignalSpy changed(m_graph, &CGraph::AutoScaleChangedByPointer);
    QTest::mouseDClick(m_graph, Qt::LeftButton, Qt::NoModifier, At(150, 100));
    Settle();
    EXPECT_EQ(Limits(), (vantrel::AxisLimits{0, 10, 0, 10}));
    EXPECT_TRUE(m_graph->m_bAutoScaleX && m_graph->m_bAutoScaleY);
    EXPECT_TRUE(m_graph->LimitBox(vantrel::kIdYMin)->isReadOnly());
    EXPECT_GE(changed.count(), 1);
}

// The strip shows the pointer over the plot, and the clicked point with its fit and residual.
TEST_F(GraphZoomTest, ReadoutFollowsPointerAndPick) {
    CGraphReadout readout(m_graph, &m_window);
    EXPECT_TRUE(m_graph->m_bTrackCursor);
    QTest::mouseMove(m_graph, At(180, 128));
    Settle();
    EXPECT_EQ(readout.text().toStdString(), "X 5, Y 4.98");
    QTest::mouseMove(m_graph, At(20, 128));  // over the Y axis' numbers, not the plot
    Settle();
    EXPECT_EQ(readout.text().toStdString(), "");

    QTest::mouseClick(m_graph, Qt::LeftButton, Qt::NoModifier, At(180, 128));
    Settle();
    EXPECT_EQ(readout.PointText(), "Point 3: X 5, Y 5");
    EXPECT_EQ(readout.text().toStdString(), "X 5, Y 4.98      Point 3: X 5, Y 5");

    m_graph->AddDataSeries(kX, kFit, 5, 0x0000FF, 0, 3, 1);
    m_graph->grab();
    QTest::mouseClick(m_graph, Qt::LeftButton, Qt::NoModifier, At(126, 185));  // near (2.5, 2.5)
    Settle();
    EXPECT_EQ(readout.PointText(), "Point 2: X 2.5, Y 2.5, fit 2.25, residual 0.25");
    readout.ClearPoint();
    EXPECT_EQ(readout.PointText(), "");
}

}  // namespace

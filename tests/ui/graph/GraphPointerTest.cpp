// The graph window and the mouse (picking and its three reports, the crosshair, no focus taken on a
// click) and "Copy graph" (the picture's size and content).
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "core/plot/GraphLayout.h"
#include "support/GraphTestWindow.h"

namespace {

// Client area 300 x 300 with limits 0 to 10: the plot is (70, 10, 290, 245); with circles of
// half-size 3 the data keep 3 pixels inside it, (73, 13, 287, 242). Widget pixels are client
// pixels + 1 for the border.
QPoint WidgetPixel(int clientX, int clientY) { return QPoint(clientX + 1, clientY + 1); }

// The pointer's position in data units at a client pixel, for a symbol margin m.
float CursorX(int x, int m) { return static_cast<float>(10.0 * (x - 70 - m) / (220 - 2 * m)); }
float CursorY(int y, int m) { return static_cast<float>(10.0 * (245 - m - y) / (235 - 2 * m)); }

const double kDataX[] = {1, 5, 9};
const double kDataY[] = {1, 5, 9};
const double kFitY[] = {2, 5, 8};  // the fit's middle point lies on the data's
const double kFarX[] = {20, 30};   // outside the limits
const double kFarY[] = {20, 30};

struct PickCase {
    const char* name;
    bool data, fit, far;  // which series the graph holds
    QPoint click;         // client pixel
    std::vector<int> messages;
    int point, series;  // WM_GRAPH_POINTPICKED parameters, when sent
    float cursorX, cursorY;
};

void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

class GraphPickTest : public GraphTestWindow, public ::testing::WithParamInterface<PickCase> {};

TEST_P(GraphPickTest, ClickReportsNearestPointThenPositionThenButton) {
    const PickCase& c = GetParam();
    if (c.data) m_graph->AddDataSeries(kDataX, kDataY, 3, 0xFF0000, 1, 3, 0);
    if (c.fit) m_graph->AddDataSeries(kDataX, kFitY, 3, 0x0000FF, 0, 3, 1);
    if (c.far) m_graph->AddDataSeries(kFarX, kFarY, 2, 0x00FF00, 1, 3, 0);
    m_graph->grab();  // picking uses the scales of the last painting
    FocusOn(m_before);

    std::vector<std::string> emitted;
    QObject::connect(m_graph, &CGraph::PointPicked, [&](int point, int series) {
        emitted.push_back("picked " + std::to_string(point) + " " + std::to_string(series));
    });
    QObject::connect(m_graph, &CGraph::CursorPos, [&](float x, float y) {
        emitted.push_back("cursor " + std::to_string(x) + " " + std::to_string(y));
    });
    QObject::connect(m_graph, &CGraph::LButtonDown, [&] { emitted.push_back("button"); });

    QTest::mouseClick(m_graph, Qt::LeftButton, Qt::NoModifier, WidgetPixel(c.click.x(), c.click.y()));
    Settle();

    ASSERT_EQ(m_window.Numbers(), c.messages);
    std::vector<std::string> expectedEmitted;
    if (c.messages.size() == 3) {
        EXPECT_EQ(m_window.messages[0].wParam, static_cast<WPARAM>(c.point));
        EXPECT_EQ(m_window.messages[0].lParam, c.series);
        expectedEmitted.push_back("picked " + std::to_string(c.point) + " " + std::to_string(c.series));
    }
    ASSERT_EQ(m_window.cursorPositions.size(), 1u);
    EXPECT_FLOAT_EQ(m_window.cursorPositions[0].first, c.cursorX);
    EXPECT_FLOAT_EQ(m_window.cursorPositions[0].second, c.cursorY);
    EXPECT_EQ(m_graph->m_fCursorX, m_window.cursorPositions[0].first);
    expectedEmitted.push_back("cursor " + std::to_string(c.cursorX) + " " + std::to_string(c.cursorY));
    expectedEmitted.push_back("button");
    EXPECT_EQ(emitted, expectedEmitted);
    // A click on the graph leaves the keyboard focus where it was.
    EXPECT_EQ(FocusName(), "before");
}

const std::vector<int> kAll = {WM_GRAPH_POINTPICKED, WM_GRAPH_CURSORPOS, WM_GRAPH_LBUTTONDOWN};
const std::vector<int> kNoPick = {WM_GRAPH_CURSORPOS, WM_GRAPH_LBUTTONDOWN};

INSTANTIATE_TEST_SUITE_P(
    Clicks, GraphPickTest,
    ::testing::Values(
        // (5, 5) maps to (73 + trunc(107), 242 - trunc(114.5)) = (180, 128).
        PickCase{"OnDataPoint", true, false, false, {180, 128}, kAll, 1, 0, CursorX(180, 3), CursorY(128, 3)},
        PickCase{
            "NearDataPoint", true, false, false, {183, 126}, kAll, 1, 0, CursorX(183, 3), CursorY(126, 3)},
        // Data and fit share the pixel: the later series wins.
        PickCase{
            "OnSharedPoint", true, true, false, {180, 128}, kAll, 1, 1, CursorX(180, 3), CursorY(128, 3)},
        // No symbols: the data fill the plot.
        PickCase{"EmptyGraph", false, false, false, {180, 128}, kNoPick, 0, 0, 5.0f, CursorY(128, 0)},
        PickCase{"AllPointsOutsideLimits",
                 false,
                 false,
                 true,
                 {180, 128},
                 kNoPick,
                 0,
                 0,
                 CursorX(180, 3),
                 CursorY(128, 3)},
        // Left of and below the plot: the position is clamped to the limits, the nearest point is
        // still found however far away, (1, 1) at pixel (94, 220).
        PickCase{"OutsidePlot", true, false, true, {20, 290}, kAll, 0, 0, 0.0f, 0.0f}),
    [](const ::testing::TestParamInfo<PickCase>& info) { return std::string(info.param.name); });

TEST_F(GraphTestWindow, OnlyLeftClicksInsideTheBorderAreReported) {
    m_graph->AddDataSeries(kDataX, kDataY, 3, 0xFF0000, 1, 3, 0);
    m_graph->grab();
    QTest::mouseClick(m_graph, Qt::RightButton, Qt::NoModifier, WidgetPixel(180, 128));
    // The border (QTest takes a null point for the centre, so the far corner it is).
    QTest::mouseClick(m_graph, Qt::LeftButton, Qt::NoModifier,
                      QPoint(m_graph->width() - 1, m_graph->height() - 1));
    Settle();
    EXPECT_TRUE(m_window.messages.empty());
}

TEST_F(GraphTestWindow, DoubleClickReportsOnlyItsFirstPress) {
    m_graph->AddDataSeries(kDataX, kDataY, 3, 0xFF0000, 1, 3, 0);
    m_graph->grab();
    // As the window system delivers it: a click, then the double click (and its release).
    QTest::mouseClick(m_graph, Qt::LeftButton, Qt::NoModifier, WidgetPixel(180, 128));
    QTest::mouseDClick(m_graph, Qt::LeftButton, Qt::NoModifier, WidgetPixel(180, 128));
    Settle();
    EXPECT_EQ(m_window.Numbers(),
              (std::vector<int>{WM_GRAPH_POINTPICKED, WM_GRAPH_CURSORPOS, WM_GRAPH_LBUTTONDOWN}));
}

TEST_F(GraphTestWindow, MovesAreReportedOnlyWhileTrackingTheCursor) {
    QTest::mouseMove(m_graph, WidgetPixel(180, 128));
    Settle();
    EXPECT_TRUE(m_window.messages.empty());
    m_graph->m_bTrackCursor = true;
    QTest::mouseMove(m_graph, WidgetPixel(70, 10));
    Settle();
    // On a real display the pointer may add moves of its own: every report is a position, the last
    // one ours.
    ASSERT_FALSE(m_window.messages.empty());
    for (int number : m_window.Numbers()) EXPECT_EQ(number, WM_GRAPH_CURSORPOS);
    EXPECT_EQ(m_window.cursorPositions.back(), std::make_pair(0.0f, 10.0f));
}

TEST_F(GraphTestWindow, CrosshairOverTheGraphButNotOverTheBoxes) {
    EXPECT_EQ(m_graph->cursor().shape(), Qt::CrossCursor);
    for (int id = 101; id <= 104; ++id)
        EXPECT_NE(m_graph->LimitBox(id)->cursor().shape(), Qt::CrossCursor) << id;
}

class GraphCopyTest : public GraphTestWindow {
  protected:
    void SetUp() override {
        GraphTestWindow::SetUp();
        m_graph->resize(400, 300);
        m_graph->AddDataSeries(kDataX, kDataY, 3, 0xFF0000, 1, 3, 1);
        Settle();
    }

    QImage Copy() {
        m_platform.clipboardImageOut = QImage();
        m_graph->CopyToClipboard();
        return m_platform.clipboardImageOut.convertToFormat(QImage::Format_RGB32);
    }
};

TEST_F(GraphCopyTest, PictureHasTheWindowSizeAndItsBorder) {
    const QImage picture = Copy();
    ASSERT_EQ(picture.size(), QSize(400, 300));
    int notBlack = 0;
    for (int x = 0; x < 400; ++x)
        notBlack += (picture.pixel(x, 0) != 0xFF000000u) + (picture.pixel(x, 299) != 0xFF000000u);
    for (int y = 0; y < 300; ++y)
        notBlack += (picture.pixel(0, y) != 0xFF000000u) + (picture.pixel(399, y) != 0xFF000000u);
    EXPECT_EQ(notBlack, 0);
    EXPECT_EQ(picture.pixel(1, 1), 0xFFFFFFFFu);
}

TEST_F(GraphCopyTest, PictureIsWhatTheScreenShows) {
    FocusOn(m_before);  // no text cursor in a box
    const QImage picture = Copy();
    const QImage screen = m_graph->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(screen.size(), picture.size());
    int differing = 0, blue = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            differing += picture.pixel(x, y) != screen.pixel(x, y);
            // The series is in it, drawn smoothly: blue and its shades over white.
            const QRgb p = picture.pixel(x, y);
            blue += qBlue(p) == 255 && qRed(p) == qGreen(p) && qRed(p) < 150;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(blue, 0);
}

TEST_F(GraphCopyTest, PictureShowsTheNumbersAsTypedInTheBoxes) {
    const QRect box = m_graph->m_editXMax.geometry();
    auto darkPixels = [&box](const QImage& image) {
        int dark = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) dark += qGray(image.pixel(x, y)) < 128;
        return dark;
    };
    const QImage before = Copy();
    EXPECT_GT(darkPixels(before), 0);  // "10"
    m_graph->m_editXMax.setText(QStringLiteral("88888"));
    const QImage typed = Copy();
    EXPECT_GT(darkPixels(typed), darkPixels(before));
    EXPECT_EQ(m_graph->m_dXMax, 10.0);  // copying reads no limits
    m_graph->m_editXMax.setText(QString());
    EXPECT_EQ(darkPixels(Copy()), 0);
}

TEST_F(GraphCopyTest, NothingHappensWhenTheClipboardCannotBeOpened) {
    m_platform.clipboardWritable = false;
    EXPECT_TRUE(Copy().isNull());
    EXPECT_TRUE(m_platform.messages.empty());
}

}  // namespace

// The main window: start state, handlers and state changes, validation, load/drop/paste, save and
// copy, closing and the resize layout, driven offscreen with a scripted platform.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>

#include "core/fitting/FitRequest.h"
#include "core/fitting/FitStatistics.h"
#include "core/io/DataFileReader.h"
#include "core/text/Strings.h"
#include "support/SameBits.h"
#include "support/ScriptedPlatform.h"
#include "support/WindowTestSupport.h"
#include "ui/colour/ChooseColour.h"
#include "ui/colour/ChooseColourTemplate.h"
#include "ui/colour/ClrButton.h"
#include "ui/dialog/ColumnPane.h"
#include "ui/dialog/LongWork.h"
#include "ui/dialog/VantrelDlg.h"
#include "ui/dialog/VantrelDlgTemplate.h"
#include "ui/graph/GraphReadout.h"
#include "ui/graph/SelectableXYGraph.h"

namespace {

std::string Format(const char* format, int a, int b, int c) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, a, b, c);
    return buffer;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class DialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dlg = std::make_unique<CVantrelDlg>();
        dlg->Create();
        dlg->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
        QApplication::setActiveWindow(dlg.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    }

    QLineEdit* Edit(int id) const { return qobject_cast<QLineEdit*>(dlg->GetDlgItem(id)); }
    QAbstractButton* Button(int id) const { return qobject_cast<QAbstractButton*>(dlg->GetDlgItem(id)); }
    QPlainTextEdit* Results() const { return qobject_cast<QPlainTextEdit*>(dlg->GetDlgItem(IDC_RESULTS)); }
    CSelectableXYGraph& Graph() const { return *dlg->m_pGraph; }
    CGraphReadout& Readout() const { return *dlg->m_pReadout; }
    int SeriesCount() const { return Graph().m_series.GetSize(); }

    void Click(int id) { Button(id)->click(); }
    // Types text into a box the way a user does, the focus entering it first.
    void Type(int id, const QString& text) {
        Edit(id)->setFocus();
        Edit(id)->setText(text);
    }
    // Leaves a box for the Fit button, the focus-leave handler running on the way.
    void Leave() { Button(IDC_FIT)->setFocus(); }

    std::string WriteFile(const char* name, const std::string& content) {
        const std::string path = dir.filePath(name).toStdString();
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    void LoadPoints(const std::string& content) {
        ASSERT_TRUE(dlg->LoadDataFile(WriteFile("points.txt", content)));
        platform.messages.clear();
    }

    // A new window in place of the one there is.
    void Reopen() {
        dlg = std::make_unique<CVantrelDlg>();
        dlg->Create();
        ASSERT_TRUE(ShowActive(dlg.get()));
        platform.messages.clear();
    }

    QTemporaryDir dir;
    CScriptedPlatform platform;
    std::unique_ptr<CVantrelDlg> dlg;
};

const char* const kFourPoints = "1 2\n2 4\n3 5\n4 4\n";
const char* const kTenPoints = "0 0\n1 1\n2 4\n3 9\n4 16\n5 25\n6 36\n7 49\n8 64\n9 81\n";

// ---- Start state -------------------------------------------------------------------------------

TEST_F(DialogTest, StartState) {
    EXPECT_EQ(dlg->windowTitle(), "Vantrel");
    const std::vector<std::pair<int, QString>> texts{{IDC_DEGREE, "1"},         {IDC_HALFWINDOW, "3"},
                                                     {IDC_ROBUSTITER, "10"},    {IDC_ITEMS, "0"},
                                                     {IDC_DATASYMBOLTYPE, "1"}, {IDC_DATASYMBOLSIZE, "3"},
                                                     {IDC_FITSYMBOLTYPE, "0"},  {IDC_FITSYMBOLSIZE, "3"}};
    for (const auto& [id, text] : texts) EXPECT_EQ(Edit(id)->text(), text) << id;
    const std::vector<std::pair<int, bool>> checks{
        {IDC_SMOOTH, true}, {IDC_POLYNOMIAL, false}, {IDC_GRID, true},   {IDC_AUTOX, true},
        {IDC_AUTOY, true},  {IDC_DATALINE, false},   {IDC_FITLINE, true}};
    for (const auto& [id, checked] : checks) EXPECT_EQ(Button(id)->isChecked(), checked) << id;
    EXPECT_TRUE(Edit(IDC_HALFWINDOW)->isEnabled());
    EXPECT_FALSE(Results()->isEnabled());
    EXPECT_TRUE(Results()->isReadOnly());
    EXPECT_TRUE(Edit(IDC_ITEMS)->isReadOnly());
    EXPECT_EQ(dlg->m_btnDataColour->m_crFace, 0x00FF0000u);
    EXPECT_EQ(dlg->m_btnFitColour->m_crFace, 0x000000FFu);
    EXPECT_EQ(Graph().objectName(), "GraphWnd");
    EXPECT_TRUE(Graph().m_bGrid);
    EXPECT_TRUE(Graph().m_bAutoScaleX);
    EXPECT_TRUE(Graph().m_bAutoScaleY);
    EXPECT_EQ(SeriesCount(), 0);
    EXPECT_FALSE(dlg->State().FitShown());
    // Resizable, with minimise and maximise boxes.
    EXPECT_TRUE(dlg->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(dlg->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_NE(dlg->minimumSize(), dlg->maximumSize());
}

TEST_F(DialogTest, EveryControlHasItsIdAndATooltip) {
    for (const DialogItem& item : VantrelDialogTemplate().items) {
        if (item.id == IDC_STATIC || item.kind == ControlKind::GroupBox) continue;
        QWidget* control = dlg->GetDlgItem(item.id);
        ASSERT_NE(control, nullptr) << item.id;
        EXPECT_FALSE(control->toolTip().isEmpty()) << item.id;
    }
    EXPECT_EQ(Edit(IDC_HALFWINDOW)->toolTip(), "Half-window: points on each side of the target (1 to 5000)");
    // Within the mode group only Smooth is a tab stop.
    EXPECT_TRUE(Button(IDC_SMOOTH)->focusPolicy() & Qt::TabFocus);
    EXPECT_FALSE(Button(IDC_POLYNOMIAL)->focusPolicy() & Qt::TabFocus);
    EXPECT_FALSE(dlg->GetDlgItem(IDC_SOURCE)->focusPolicy() & Qt::TabFocus);
}

// ---- Fit ---------------------------------------------------------------------------------------

TEST_F(DialogTest, FitInSmoothModeAddsTheFitSeries) {
    LoadPoints(kTenPoints);
    Click(IDC_FIT);
    EXPECT_TRUE(platform.messages.empty());
    ASSERT_EQ(SeriesCount(), 2);
    EXPECT_TRUE(dlg->State().FitShown());
    const auto* fit = Graph().m_series[CVantrelDlg::kFitSeries];
    EXPECT_EQ(fit->m_crColour, 0x000000FFu);
    EXPECT_EQ(fit->m_nSymbol, 0);
    EXPECT_EQ(fit->m_nSymbolSize, 3);
    EXPECT_EQ(fit->m_bLine, TRUE);
    EXPECT_EQ(fit->m_nPoints, 10);
    EXPECT_EQ(Results()->toPlainText(), "") << "smoothing writes no coefficients";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy cursor ends with the fit";
    // Fit again: still two series.
    Click(IDC_FIT);
    EXPECT_EQ(SeriesCount(), 2);
}

TEST_F(DialogTest, PolynomialFitListsTheCoefficients) {
    LoadPoints(kTenPoints);
    Click(IDC_POLYNOMIAL);
    Type(IDC_DEGREE, "2");
    Type(IDC_ROBUSTITER, "0");
    Click(IDC_FIT);
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(dlg->m_strResults, "0\r\n0\r\n1\r\n");
    EXPECT_EQ(Results()->toPlainText(), "0\n0\n1\n");
    EXPECT_EQ(SeriesCount(), 2);
    EXPECT_DOUBLE_EQ(Graph().m_series[CVantrelDlg::kFitSeries]->m_pY[3], 9.0);
}

// Each of the four kinds reaches its routine with the dialog's parameters: the curve on the graph is
// the one the engine computes for them.
// Scattered about a line: n 6, residual SD 1.09762, R² 0.793469 (exact figures in
// tests/core/fitting).
const char* const kSixScattered = "1 1\n2 3\n3 2\n4 5\n5 4\n6 7\n";

TEST_F(DialogTest, StatisticsBoxIsFilledByAFitAndEmptiedWithIt) {
    QPlainTextEdit* box = qobject_cast<QPlainTextEdit*>(dlg->GetDlgItem(IDC_STATISTICS));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isReadOnly());
    EXPECT_TRUE(box->isEnabled());
    EXPECT_EQ(box->toPlainText(), "");
    LoadPoints(kSixScattered);
    Click(IDC_POLYNOMIAL);
    Type(IDC_ROBUSTITER, "0");
    Click(IDC_FIT);
    EXPECT_EQ(box->toPlainText(),
              "n: 6\nresidual SD: 1.09762\nR\u00b2: 0.793469 (adj. 0.741837)\nresidual df: 4\n"
              "F: 15.3676 on 1 and 4 degrees of freedom, p-value: 0.0172455\n");
    Type(IDC_DEGREE, "2");
    Leave();
    EXPECT_EQ(box->toPlainText(), "") << "withdrawing the fit empties the statistics";
}

// Every line of the Statistics box reads whole without scrolling sideways: the widest usual
// figures each on one line of the box, and a line too long for it (a million equivalent
// parameters) broken inside the box rather than cut off at its edge.
TEST_F(DialogTest, StatisticsLinesFitTheBox) {
    QPlainTextEdit* box = qobject_cast<QPlainTextEdit*>(dlg->GetDlgItem(IDC_STATISTICS));
    ASSERT_NE(box, nullptr);
    vantrel::FitStatistics wide;
    wide.n = 999999;
    wide.residualSd = 1.23456789e-300;
    wide.rSquared = -0.0123456789;
    wide.adjustedRSquared = -0.0234567891;
    wide.residualDf = 987654.321;
    wide.equivalentParameters = 999999;
    wide.coefficientSe = {1.23456789e-300, 9.87654321e+300};
    auto show = [&](const vantrel::FitStatistics& s) {
        box->setPlainText(QString::fromStdString(vantrel::StatisticsText(s, vantrel::LineEnd::Lf)));
        QApplication::processEvents();
    };
    for (const bool polynomial : {false, true}) {
        wide.polynomial = polynomial;
        show(wide);
        EXPECT_EQ(box->horizontalScrollBar()->maximum(), 0) << polynomial;
        for (QTextBlock line = box->document()->begin(); line.isValid(); line = line.next())
            EXPECT_EQ(line.layout()->lineCount(), 1) << line.text().toStdString();
    }
    wide.polynomial = false;
    wide.equivalentParameters = 1234567.89;
    show(wide);
    EXPECT_EQ(box->horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(box->document()->lastBlock().previous().layout()->lineCount(), 1);
}

// The rows of a picture holding at least `least` pixels of the colour, with how many each holds.
std::map<int, int> RowsOfColour(const QImage& image, QRgb colour, int least) {
    std::map<int, int> rows;
    for (int y = 0; y < image.height(); ++y) {
        int count = 0;
        for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == colour;
        if (count >= least) rows[y] = count;
    }
    return rows;
}

// The band as a person sees it: a level fit (degree 0) has the same standard error everywhere, so
// its band is two level lines, dotted (one pixel on, one off) in the fit colour, t(0.975, 9) se
// above and below the solid fit line.
TEST_F(DialogTest, BandIsDrawnAsTwoDottedLinesInTheFitColour) {
    LoadPoints("0 1\n1 3\n2 1\n3 3\n4 1\n5 3\n6 1\n7 3\n8 1\n9 3\n");
    Click(IDC_POLYNOMIAL);
    Type(IDC_DEGREE, "0");
    Type(IDC_ROBUSTITER, "0");
    Click(IDC_FIT);
    const QRgb red = qRgb(255, 0, 0);
    const std::map<int, int> fitOnly = RowsOfColour(Graph().grab().toImage(), red, 40);
    ASSERT_EQ(fitOnly.size(), 1u) << "the fit line alone";
    const auto [fitRow, fitLength] = *fitOnly.begin();

    Click(IDC_BAND);
    const QImage shown = Graph().grab().toImage();
    const std::map<int, int> rows = RowsOfColour(shown, red, 20);
    ASSERT_EQ(rows.size(), 3u);
    ASSERT_EQ(rows.count(fitRow), 1u);
    EXPECT_EQ(rows.at(fitRow), fitLength) << "the fit line stays solid";
    // s = sqrt(10 / 9), se = s / sqrt(10) = 1 / 3, t(0.975, 9) = 2.262157: the edges lie at 2 -+ 0.754,
    // mapped as the graph maps every Y.
    const double half = 2.2621571627409915 / 3.0;
    int px = 0, atFit = 0, atEdge = 0;
    ASSERT_TRUE(Graph().m_mapping.Map(0.0, 2.0, px, atFit));
    ASSERT_TRUE(Graph().m_mapping.Map(0.0, 2.0 + half, px, atEdge));
    for (const auto& [row, count] : rows) {
        if (row == fitRow) continue;
        SCOPED_TRACE("band row " + std::to_string(row));
        EXPECT_NEAR(std::abs(row - fitRow), std::abs(atEdge - atFit), 1.0);
        // Dotted along the fit's whole length: half its pixels, two side by side at most where one
        // of the nine segments meets the next.
        EXPECT_NEAR(count, fitLength / 2.0, 5.0);
        int sideBySide = 0;
        for (int x = 1; x < shown.width(); ++x)
            sideBySide += shown.pixel(x, row) == red && shown.pixel(x - 1, row) == red;
        EXPECT_LE(sideBySide, 8);
    }
    Click(IDC_BAND);
    EXPECT_EQ(RowsOfColour(Graph().grab().toImage(), red, 20), fitOnly) << "unticked: the band is gone";
}

TEST_F(DialogTest, FitRunsEachKindWithTheBoxesValues) {
    const char* const points = "0 1\n1 3\n2 2\n3 8\n4 5\n5 4\n6 30\n7 7\n8 9\n9 8\n10 12\n11 11\n";
    LoadPoints(points);
    const vantrel::LoadOutcome same = vantrel::ReadDataText(points);
    for (const int mode : {0, 1}) {
        for (const char* robust : {"2", "0", "-1"}) {
            Click(mode == 0 ? IDC_SMOOTH : IDC_POLYNOMIAL);
            Type(IDC_DEGREE, "2");
            if (mode == 0) Type(IDC_HALFWINDOW, "4");
            Type(IDC_ROBUSTITER, robust);
            Click(IDC_FIT);
            ASSERT_EQ(SeriesCount(), 2) << mode << robust;
            const vantrel::FitParameters parameters{mode, 2, 4, std::atoi(robust)};
            std::vector<double> expected(same.x.size());
            const vantrel::FitOutcome outcome = vantrel::RunFit(
                parameters, static_cast<int>(same.x.size()), same.x.data(), same.y.data(), expected.data());
            for (std::size_t i = 0; i < expected.size(); ++i)
                EXPECT_EQ(Graph().m_series[CVantrelDlg::kFitSeries]->m_pY[i], expected[i])
                    << "mode " << mode << " robust " << robust << " point " << i;
            if (mode == 1) {
                EXPECT_EQ(dlg->m_strResults, outcome.resultsText);
            }
        }
    }
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(DialogTest, ModeButtonsSwitchTheBoxesAndWithdrawAFit) {
    LoadPoints(kTenPoints);
    Click(IDC_FIT);
    ASSERT_EQ(SeriesCount(), 2);
    Click(IDC_POLYNOMIAL);
    EXPECT_EQ(dlg->m_nMode, 1);
    EXPECT_TRUE(Button(IDC_POLYNOMIAL)->isChecked());
    EXPECT_FALSE(Edit(IDC_HALFWINDOW)->isEnabled());
    EXPECT_TRUE(Results()->isEnabled());
    EXPECT_EQ(SeriesCount(), 1);
    EXPECT_FALSE(dlg->State().FitShown());
    Click(IDC_FIT);
    EXPECT_FALSE(Results()->toPlainText().isEmpty());
    Click(IDC_SMOOTH);
    EXPECT_EQ(dlg->m_nMode, 0);
    EXPECT_TRUE(Edit(IDC_HALFWINDOW)->isEnabled());
    EXPECT_FALSE(Results()->isEnabled());
    EXPECT_EQ(Results()->toPlainText(), "") << "withdrawing a fit empties the results";
    EXPECT_EQ(SeriesCount(), 1);
}

struct ParameterCase {
    int mode;  // Half-window takes input only when smoothing
    int id;
    const char* retyped;  // same value as now
    const char* changed;
};

void PrintTo(const ParameterCase& c, std::ostream* os) { *os << "box " << c.id << " mode " << c.mode; }

class DialogParameterTest : public DialogTest, public ::testing::WithParamInterface<ParameterCase> {};

TEST_P(DialogParameterTest, LeavingABoxWithdrawsTheFitOnlyWhenTheValueChanged) {
    const ParameterCase& c = GetParam();
    LoadPoints(kTenPoints);
    Click(c.mode == 1 ? IDC_POLYNOMIAL : IDC_SMOOTH);
    Click(IDC_FIT);
    ASSERT_EQ(SeriesCount(), 2);
    const QString results = Results()->toPlainText();
    Type(c.id, c.retyped);
    Leave();
    EXPECT_EQ(SeriesCount(), 2);
    EXPECT_EQ(Results()->toPlainText(), results);
    Type(c.id, c.changed);
    Leave();
    EXPECT_EQ(SeriesCount(), 1);
    EXPECT_FALSE(dlg->State().FitShown());
    EXPECT_EQ(Results()->toPlainText(), "");
    EXPECT_TRUE(platform.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Boxes, DialogParameterTest,
                         ::testing::Values(ParameterCase{1, IDC_DEGREE, " 1", "2"},
                                           ParameterCase{0, IDC_DEGREE, "1", "0"},
                                           ParameterCase{0, IDC_HALFWINDOW, "3", "4"},
                                           ParameterCase{1, IDC_ROBUSTITER, "+10", "-1"}));

struct InvalidCase {
    int id;
    const char* text;
    const char* message;
    const char* stored;  // the box's value before, which it shows again
};

void PrintTo(const InvalidCase& c, std::ostream* os) { *os << "box " << c.id << " '" << c.text << "'"; }

class DialogInvalidTest : public DialogTest, public ::testing::WithParamInterface<InvalidCase> {};

// Fit with an invalid box: one message, the box showing its stored value again with the focus and
// its text selected, nothing stored, the graph as it was; the next Fit then runs.
TEST_P(DialogInvalidTest, FitRefusesAnInvalidBox) {
    const InvalidCase& c = GetParam();
    LoadPoints(kTenPoints);
    Click(IDC_FIT);
    ASSERT_EQ(SeriesCount(), 2);
    Edit(c.id)->setText(c.text);  // typed without the focus moving through the handlers
    Click(IDC_FIT);
    EXPECT_EQ(platform.Texts(), std::vector<std::string>{c.message});
    EXPECT_EQ(QApplication::focusWidget(), dlg->GetDlgItem(c.id));
    EXPECT_EQ(Edit(c.id)->text(), QString::fromLatin1(c.stored));
    EXPECT_EQ(Edit(c.id)->selectedText(), Edit(c.id)->text());
    EXPECT_EQ(SeriesCount(), 2);
    EXPECT_TRUE(dlg->State().FitShown());
    platform.messages.clear();
    Click(IDC_FIT);
    EXPECT_EQ(platform.Texts(), std::vector<std::string>{});
    EXPECT_EQ(SeriesCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, DialogInvalidTest,
    ::testing::Values(InvalidCase{IDC_DEGREE, "7", "Please enter an integer between 0 and 6.", "1"},
                      InvalidCase{IDC_DEGREE, "-1", "Please enter an integer between 0 and 6.", "1"},
                      InvalidCase{IDC_HALFWINDOW, "0", "Please enter an integer between 1 and 5000.", "3"},
                      InvalidCase{IDC_DATASYMBOLSIZE, "10", "Please enter an integer between 0 and 9.", "3"},
                      InvalidCase{IDC_FITSYMBOLTYPE, "10", "Please enter an integer between 0 and 9.", "0"},
                      InvalidCase{IDC_ROBUSTITER, "a", "Please enter an integer.", "10"}));

TEST_F(DialogTest, ClickingFitFromAnInvalidBoxShowsOneMessage) {
    LoadPoints(kTenPoints);
    Type(IDC_DEGREE, "7");
    QTest::mouseClick(Button(IDC_FIT), Qt::LeftButton);
    EXPECT_EQ(platform.Texts(), std::vector<std::string>{"Please enter an integer between 0 and 6."});
    EXPECT_EQ(QApplication::focusWidget(), Edit(IDC_DEGREE));
    EXPECT_EQ(SeriesCount(), 1);
}

TEST_F(DialogTest, FitRefusalsLeaveGraphAndResults) {
    Click(IDC_FIT);
    EXPECT_EQ(platform.Texts(), std::vector<std::string>{strings::kNoPointsLoaded});
    EXPECT_EQ(SeriesCount(), 0);

    LoadPoints(kFourPoints);
    Click(IDC_POLYNOMIAL);
    Click(IDC_FIT);
    const QString coefficients = Results()->toPlainText();
    ASSERT_EQ(SeriesCount(), 2);
    platform.messages.clear();
    Click(IDC_SMOOTH);  // withdraws the fit
    Click(IDC_FIT);     // 4 points, window of 7
    EXPECT_EQ(platform.Texts(), std::vector<std::string>{Format(strings::kSmoothingNeedsPoints, 7, 3, 4)});
    EXPECT_EQ(SeriesCount(), 1);
}

TEST_F(DialogTest, FitWithValuesThatCannotBeComputedShowsTheRestAndSaysHowMany) {
    LoadPoints("1 1\n1 2\n1 3\n1 4\n");  // one X value: no straight line through it
    Click(IDC_POLYNOMIAL);
    Click(IDC_FIT);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text.rfind("4 of 4 fitted values could not be computed.", 0), 0u)
        << platform.messages[0].text;
    EXPECT_EQ(SeriesCount(), 2) << "the computable part of the curve is shown";
}

// ---- Long fits ---------------------------------------------------------------------------------

// 9,999 points of a noisy wave, written exactly ("%.17g"), and the same points as numbers.
struct ManyPoints {
    std::vector<double> x, y;
    std::string text;
};

ManyPoints NineThousandNineHundredNinetyNine() {
    ManyPoints points;
    char line[80];
    for (int i = 0; i < 9999; ++i) {
        const double x = i * 0.01;
        const double y = std::sin(x) + 0.3 * std::sin(i * 12.9898) * std::cos(i * 78.233);
        points.x.push_back(x);
        points.y.push_back(y);
        std::snprintf(line, sizeof line, "%.17g %.17g\n", x, y);
        points.text += line;
    }
    return points;
}

class LongFitTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        m_delayBefore = ProgressDelay();
        LoadPoints(m_points.text);
    }
    void TearDown() override { SetProgressDelay(m_delayBefore); }

    // Runs action on the progress window once it is on the screen; counts its appearances.
    void WhenProgressShows(std::function<void(CProgressWindow&)> action) {
        auto* watch = new QTimer(dlg.get());
        QObject::connect(watch, &QTimer::timeout, watch, [this, watch, action] {
            auto* window = dynamic_cast<CProgressWindow*>(QApplication::activeModalWidget());
            if (window == nullptr || !window->isVisible()) return;
            ++progressShown;
            watch->stop();
            watch->deleteLater();
            if (action) action(*window);
        });
        watch->start(10);
    }

    ManyPoints m_points = NineThousandNineHundredNinetyNine();
    std::chrono::milliseconds m_delayBefore{};
    int progressShown = 0;
};

// However the user stops a long fit, the window is as it was before Fit: no fit, the boxes as they
// were, no message, and the program goes on (Esc does not close it while a fit runs).
TEST_F(LongFitTest, StoppedFitLeavesEverythingAsBefore) {
    Edit(IDC_HALFWINDOW)->setText("4999");
    Edit(IDC_ROBUSTITER)->setText("10");
    const QString statisticsBefore =
        qobject_cast<QPlainTextEdit*>(dlg->GetDlgItem(IDC_STATISTICS))->toPlainText();
    const auto press = [](QWidget& window, Qt::Key key) { QTest::keyClick(window.windowHandle(), key); };
    const struct {
        const char* how;
        std::function<void(CProgressWindow&)> stop;
    } ways[] = {
        {"Esc", [&](CProgressWindow& w) { press(w, Qt::Key_Escape); }},
        {"Cancel", [](CProgressWindow& w) { w.findChild<QAbstractButton*>()->click(); }},
        {"close box", [](CProgressWindow& w) { w.close(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        progressShown = 0;
        WhenProgressShows(way.stop);
        Click(IDC_FIT);
        EXPECT_EQ(progressShown, 1);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_FALSE(dlg->State().FitShown());
        EXPECT_EQ(SeriesCount(), 1);
        EXPECT_EQ(Results()->toPlainText(), "");
        EXPECT_EQ(qobject_cast<QPlainTextEdit*>(dlg->GetDlgItem(IDC_STATISTICS))->toPlainText(),
                  statisticsBefore);
        EXPECT_TRUE(platform.messages.empty());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }

    // Before the progress window shows, the main window holds back the user's input (a load now would
    // pull the points from under the fit), and Esc to it stops the fit too.
    SetProgressDelay(std::chrono::hours(1));
    platform.openAnswers.push_back(WriteFile("other.txt", "1 2\n2 3\n"));
    QTimer::singleShot(100, dlg.get(), [this] {
        QTest::mouseClick(Button(IDC_LOAD), Qt::LeftButton);
        QTest::keyClick(dlg->windowHandle(), Qt::Key_O, Qt::ControlModifier);
        QTest::keyClick(dlg->windowHandle(), Qt::Key_Escape);
    });
    Click(IDC_FIT);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(platform.openAnswers.size(), 1u) << "Load ran during the fit";
    EXPECT_EQ(dlg->State().Items(), 9999);
    EXPECT_FALSE(dlg->State().FitShown());
    EXPECT_EQ(SeriesCount(), 1);
    EXPECT_TRUE(platform.messages.empty());

    // With no fit running, Esc does nothing: it never ends the program.
    QTest::keyClick(dlg->windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(dlg->isVisible());
}

// A fit run off the window's thread shows exactly what the engine computes for the same points.
TEST_F(LongFitTest, FinishedFitEqualsTheDirectOne) {
    SetProgressDelay(std::chrono::milliseconds(0));  // the progress window shows for any fit
    const struct {
        const char* degree;
        const char* halfWindow;
        const char* robustIter;
        int mode;
    } cases[] = {
        {"1", "2000", "0", vantrel::kModeSmooth},
        {"3", "3", "5", vantrel::kModePolynomial},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.halfWindow);
        Click(c.mode == vantrel::kModeSmooth ? IDC_SMOOTH : IDC_POLYNOMIAL);
        Edit(IDC_DEGREE)->setText(c.degree);
        Edit(IDC_HALFWINDOW)->setText(c.halfWindow);
        Edit(IDC_ROBUSTITER)->setText(c.robustIter);
        progressShown = 0;
        WhenProgressShows({});
        Click(IDC_FIT);

        const vantrel::FitParameters parameters{c.mode, std::atoi(c.degree), std::atoi(c.halfWindow),
                                                std::atoi(c.robustIter)};
        std::vector<double> fitted(m_points.x.size());
        const vantrel::FitOutcome direct =
            vantrel::RunFit(parameters, 9999, m_points.x.data(), m_points.y.data(), fitted.data(), true);
        ASSERT_TRUE(dlg->State().FitShown());
        ASSERT_EQ(SeriesCount(), 2);
        const double* shown = Graph().m_series[CVantrelDlg::kFitSeries]->m_pY;
        EXPECT_TRUE(vantrel::test::SameBits(std::span(shown, fitted.size()), fitted));
        EXPECT_EQ(dlg->m_strResults, direct.resultsText);
        ASSERT_TRUE(direct.statistics);
        EXPECT_EQ(dlg->m_strStatistics, vantrel::StatisticsText(*direct.statistics, vantrel::LineEnd::CrLf));
        EXPECT_TRUE(platform.messages.empty());
        if (c.mode == vantrel::kModeSmooth) {
            EXPECT_EQ(progressShown, 1);
        }
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

// ---- Display settings --------------------------------------------------------------------------

TEST_F(DialogTest, CheckBoxesRestyleWithoutWithdrawingTheFit) {
    LoadPoints(kTenPoints);
    Click(IDC_FIT);
    Click(IDC_GRID);
    EXPECT_FALSE(Graph().m_bGrid);
    Click(IDC_AUTOX);
    EXPECT_FALSE(Graph().m_bAutoScaleX);
    Click(IDC_AUTOY);
    EXPECT_FALSE(Graph().m_bAutoScaleY);
    Click(IDC_DATALINE);
    EXPECT_EQ(Graph().m_series[CVantrelDlg::kDataSeries]->m_bLine, TRUE);
    Click(IDC_FITLINE);
    EXPECT_EQ(Graph().m_series[CVantrelDlg::kFitSeries]->m_bLine, FALSE);
    EXPECT_TRUE(dlg->State().FitShown());
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(DialogTest, CheckBoxGoesOnWhenAnotherBoxIsInvalid) {
    LoadPoints(kTenPoints);
    Edit(IDC_HALFWINDOW)->setText("0");
    Click(IDC_AUTOX);
    EXPECT_EQ(platform.Texts(), std::vector<std::string>{"Please enter an integer between 1 and 5000."});
    // The exchange stopped before the check box, so the handler used the value it had.
    EXPECT_EQ(Graph().m_bAutoScaleX, dlg->m_bAutoX != FALSE);
}

TEST_F(DialogTest, SymbolBoxesRestyleTheirSeriesWhenChanged) {
    Type(IDC_DATASYMBOLSIZE, "5");  // no points yet: only the member
    Leave();
    EXPECT_EQ(dlg->m_nDataSymbolSize, 5);
    LoadPoints(kTenPoints);
    EXPECT_EQ(Graph().m_series[CVantrelDlg::kDataSeries]->m_nSymbolSize, 5) << "the next load draws with it";
    Type(IDC_DATASYMBOLTYPE, "2");
    Leave();
    EXPECT_EQ(Graph().m_series[CVantrelDlg::kDataSeries]->m_nSymbol, 2);
    Type(IDC_FITSYMBOLSIZE, "6");  // no fit shown: only the member
    Leave();
    Click(IDC_FIT);
    EXPECT_EQ(Graph().m_series[CVantrelDlg::kFitSeries]->m_nSymbolSize, 6);
    Type(IDC_FITSYMBOLTYPE, "3");
    Leave();
    EXPECT_EQ(Graph().m_series[CVantrelDlg::kFitSeries]->m_nSymbol, 3);
    EXPECT_TRUE(dlg->State().FitShown());
}

// Picks a swatch (or cancels) in the chooser as soon as it is open.
void AnswerChooser(int swatchId) {
    QTimer::singleShot(0, [swatchId] {
        auto* chooser = dynamic_cast<CChooseColour*>(QApplication::activeModalWidget());
        ASSERT_NE(chooser, nullptr);
        if (swatchId == IDCANCEL)
            chooser->reject();
        else if (swatchId == IDC_NEW_COLOUR)
            qobject_cast<QAbstractButton*>(chooser->GetDlgItem(IDC_NEW_COLOUR))->click();
        else
            chooser->Swatch(swatchId)->click();
    });
}

TEST_F(DialogTest, SwatchesChooseTheSeriesColours) {
    AnswerChooser(1198);  // red
    Click(IDC_DATACOLOUR);
    EXPECT_EQ(dlg->m_crData, 0x0000FFu);
    EXPECT_EQ(dlg->m_btnDataColour->m_crFace, 0x0000FFu);
    LoadPoints(kTenPoints);
    EXPECT_EQ(Graph().m_series[CVantrelDlg::kDataSeries]->m_crColour, 0x0000FFu);
    Click(IDC_FIT);
    AnswerChooser(1192);  // green
    Click(IDC_FITCOLOUR);
    EXPECT_EQ(Graph().m_series[CVantrelDlg::kFitSeries]->m_crColour, 0x008000u);
    AnswerChooser(IDCANCEL);
    Click(IDC_FITCOLOUR);
    EXPECT_EQ(dlg->m_crFit, 0x008000u);
}

// "New" starts at the swatch's colour and applies the colour picked at once; the next chooser
// offers it as its custom colour.
TEST_F(DialogTest, NewColourAppliesAtOnceAndStaysTheCustomOne) {
    LoadPoints(kTenPoints);
    platform.colourAnswers.push_back(0x336699);
    AnswerChooser(1668);
    Click(IDC_DATACOLOUR);
    EXPECT_EQ(platform.colourQuestions, std::vector<COLORREF>{0xFF0000});  // the data's blue
    EXPECT_EQ(dlg->m_crData, 0x336699u);
    EXPECT_EQ(Graph().m_series[CVantrelDlg::kDataSeries]->m_crColour, 0x336699u);
    AnswerChooser(1222);
    Click(IDC_FITCOLOUR);
    EXPECT_EQ(dlg->m_crFit, 0x336699u);
}

// ---- Settings kept between runs ----------------------------------------------------------------

vantrel::WindowSettings KeptSettings() {
    vantrel::WindowSettings s;
    s.fit = vantrel::FitParameters{vantrel::kModePolynomial, 2, 40, 0};
    s.grid = false;
    s.dataLine = true;
    s.fitLine = false;
    s.band = true;
    s.dataSymbolType = 2;
    s.dataSymbolSize = 5;
    s.fitSymbolType = 3;
    s.fitSymbolSize = 4;
    s.dataColour = 0x000000FF;
    s.fitColour = 0x00008000;
    s.customColour = 0x00336699;
    return s;
}

// The window made with kept settings shows them in its boxes and draws and fits by them.
TEST_F(DialogTest, KeptSettingsAreShownAndUsed) {
    const vantrel::WindowSettings kept = KeptSettings();
    dlg = std::make_unique<CVantrelDlg>();
    dlg->ApplySettings(kept);
    dlg->Create();
    ASSERT_TRUE(ShowActive(dlg.get()));
    const std::vector<std::pair<int, QString>> texts{{IDC_DEGREE, "2"},         {IDC_HALFWINDOW, "40"},
                                                     {IDC_ROBUSTITER, "0"},     {IDC_DATASYMBOLTYPE, "2"},
                                                     {IDC_DATASYMBOLSIZE, "5"}, {IDC_FITSYMBOLTYPE, "3"},
                                                     {IDC_FITSYMBOLSIZE, "4"}};
    for (const auto& [id, text] : texts) EXPECT_EQ(Edit(id)->text(), text) << id;
    const std::vector<std::pair<int, bool>> checks{{IDC_SMOOTH, false},  {IDC_POLYNOMIAL, true},
                                                   {IDC_GRID, false},    {IDC_DATALINE, true},
                                                   {IDC_FITLINE, false}, {IDC_BAND, true}};
    for (const auto& [id, checked] : checks) EXPECT_EQ(Button(id)->isChecked(), checked) << id;
    EXPECT_FALSE(Edit(IDC_HALFWINDOW)->isEnabled());
    EXPECT_TRUE(Results()->isEnabled());
    EXPECT_FALSE(Graph().m_bGrid);
    EXPECT_EQ(dlg->m_btnDataColour->m_crFace, 0x0000FFu);
    EXPECT_EQ(dlg->m_btnFitColour->m_crFace, 0x008000u);

    LoadPoints(kTenPoints);
    const auto& data = *Graph().m_series[CVantrelDlg::kDataSeries];
    EXPECT_EQ(data.m_crColour, 0x0000FFu);
    EXPECT_EQ(data.m_nSymbol, 2);
    EXPECT_EQ(data.m_nSymbolSize, 5);
    EXPECT_TRUE(data.m_bLine);
    Click(IDC_FIT);
    EXPECT_EQ(Results()->toPlainText().split('\n', Qt::SkipEmptyParts).size(), 3)
        << "three coefficients of a degree-2 polynomial";
    ASSERT_EQ(SeriesCount(), 4) << "the fit and its band";
    EXPECT_EQ(Graph().m_series[CVantrelDlg::kFitSeries]->m_crColour, 0x008000u);
    EXPECT_FALSE(Graph().m_series[CVantrelDlg::kFitSeries]->m_bLine);

    // The custom colour is the chooser's; the settings come back as they were given, the folder of
    // the points loaded now the last one used.
    AnswerChooser(1222);
    Click(IDC_DATACOLOUR);
    EXPECT_EQ(dlg->m_crData, 0x336699u);
    vantrel::WindowSettings want = kept;
    want.dataColour = 0x336699;
    want.lastFolder = dir.path().toStdString();
    want.window = dlg->Settings().window;
    EXPECT_EQ(dlg->Settings(), want);
}

// What is kept follows what the window holds: values taken from the boxes, a refused one not.
TEST_F(DialogTest, SettingsFollowTheBoxesAndTheWindow) {
    Click(IDC_POLYNOMIAL);
    Type(IDC_DEGREE, "3");
    Leave();
    Type(IDC_ROBUSTITER, "-1");
    Leave();
    Type(IDC_FITSYMBOLSIZE, "8");
    Leave();
    Click(IDC_GRID);
    Type(IDC_HALFWINDOW, "0");  // refused, so the kept 3 stays
    Leave();
    platform.messages.clear();
    AnswerChooser(1198);  // red
    Click(IDC_FITCOLOUR);
    dlg->resize(dlg->minimumSize() + QSize(20, 30));
    QApplication::processEvents();
    const vantrel::WindowSettings s = dlg->Settings();
    EXPECT_EQ(s.fit.nMode, vantrel::kModePolynomial);
    EXPECT_EQ(s.fit.nDegree, 3);
    EXPECT_EQ(s.fit.nRobustIter, -1);
    EXPECT_EQ(s.fit.nHalfWindow, 3);
    EXPECT_EQ(s.fitSymbolSize, 8);
    EXPECT_FALSE(s.grid);
    EXPECT_EQ(s.fitColour, 0x0000FFu);
    const QRect g = dlg->geometry();
    EXPECT_EQ(s.window, (vantrel::Rect{g.left(), g.top(), g.right() + 1, g.bottom() + 1}));
    EXPECT_FALSE(s.maximised);
}

// A remembered place comes back where it still fits the screen; elsewhere the window opens inside
// the screen as it would without one.
TEST_F(DialogTest, RememberedPlaceComesBackOnlyWhereItFits) {
    const QRect area = dlg->screen()->availableGeometry();
    const QSize least = dlg->minimumSize();
    const QRect fits(area.left() + 7, area.top() + 9, least.width() + 5, least.height() + 3);
    const QRect off(area.right() - 20, area.top() + 9, least.width() + 5, least.height() + 3);
    for (const QRect& remembered : {fits, off}) {
        vantrel::WindowSettings s;
        s.window = vantrel::Rect{remembered.left(), remembered.top(), remembered.right() + 1,
                                 remembered.bottom() + 1};
        dlg = std::make_unique<CVantrelDlg>();
        dlg->ApplySettings(s);
        dlg->Create();
        ASSERT_TRUE(ShowActive(dlg.get()));
        if (remembered == fits)
            EXPECT_EQ(dlg->geometry(), fits);
        else
            EXPECT_TRUE(area.contains(dlg->geometry())) << "a place off the screen is not taken";
    }
}

TEST_F(DialogTest, BandCheckBoxDrawsTheBandAsTwoDottedLinesInTheFitColour) {
    EXPECT_FALSE(Button(IDC_BAND)->isChecked());
    LoadPoints(kSixScattered);
    Click(IDC_POLYNOMIAL);
    Click(IDC_FIT);
    ASSERT_EQ(SeriesCount(), 2);
    Click(IDC_BAND);
    ASSERT_EQ(SeriesCount(), 4);
    const double* fit = dlg->State().FitValues();
    for (int s : {2, 3}) {
        const auto* edge = Graph().m_series[s];
        EXPECT_EQ(edge->m_penStyle, vantrel::PenStyle::Dot);
        EXPECT_EQ(edge->m_crColour, dlg->m_crFit);
        EXPECT_EQ(edge->m_bLine, 1);
        EXPECT_EQ(edge->m_nSymbol, 0);
        ASSERT_EQ(edge->m_nPoints, 6);
        for (int i = 0; i < 6; ++i) {
            const double below = s == 2 ? edge->m_pY[i] : fit[i], above = s == 2 ? fit[i] : edge->m_pY[i];
            EXPECT_LT(below, above) << "series " << s << " point " << i;
        }
    }
    Click(IDC_BAND);
    EXPECT_EQ(SeriesCount(), 2);
    Click(IDC_BAND);
    EXPECT_EQ(SeriesCount(), 4);
    Type(IDC_DEGREE, "2");
    Leave();
    EXPECT_EQ(SeriesCount(), 1) << "withdrawing the fit takes its band along";
    Click(IDC_FIT);
    EXPECT_EQ(SeriesCount(), 4) << "with the box checked, a fit brings its band";
    AnswerChooser(1192);  // green
    Click(IDC_FITCOLOUR);
    EXPECT_EQ(Graph().m_series[CVantrelDlg::kFirstBandSeries]->m_crColour, 0x008000u);
    EXPECT_EQ(Graph().m_series[CVantrelDlg::kFirstBandSeries + 1]->m_crColour, 0x008000u);
}

// ---- Load, drop, paste -------------------------------------------------------------------------

struct LoadCase {
    const char* content;
    std::vector<std::string> messages;
    int items;  // -1: refused, the points, the fit and the results loaded before stay
};

void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.items << " items, " << c.messages.size() << " messages";
}

class DialogLoadTest : public DialogTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(DialogLoadTest, LoadShowsThePointsOrTheReason) {
    const LoadCase& c = GetParam();
    LoadPoints(kTenPoints);
    Click(IDC_POLYNOMIAL);
    Click(IDC_FIT);
    const QString coefficients = Results()->toPlainText();
    ASSERT_FALSE(coefficients.isEmpty());
    const vantrel::AxisLimits limits = Graph().Limits();
    const std::string path = WriteFile("in.txt", c.content);
    platform.openAnswers.push_back(path);
    Click(IDC_LOAD);
    // A message about the file names it: {file} stands for its path.
    std::vector<std::string> messages = c.messages;
    for (std::string& message : messages)
        if (const std::size_t at = message.find("{file}"); at != std::string::npos)
            message.replace(at, 6, path);
    EXPECT_EQ(platform.Texts(), messages);
    const bool refused = c.items < 0;
    const int items = refused ? 10 : c.items;
    EXPECT_EQ(dlg->m_nItems, items);
    EXPECT_EQ(Edit(IDC_ITEMS)->text(), QString::number(items));
    EXPECT_EQ(SeriesCount(), refused ? 2 : 1);
    EXPECT_EQ(dlg->State().FitShown(), refused);
    // The old fit's coefficients go with a new load and stay with a refused one.
    EXPECT_EQ(Results()->toPlainText(), refused ? coefficients : QString());
    if (refused) {
        EXPECT_EQ(Graph().Limits(), limits);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, DialogLoadTest,
    ::testing::Values(
        LoadCase{"x y\n1 2\n3 4\n", {}, 2}, LoadCase{"1 2", {}, 1},
        LoadCase{"1 0\n3 0\n2 0\n0 0\n", {strings::kSortHint}, 4}, LoadCase{"\n1 2\n\n3 4\n", {}, 2},
        LoadCase{"1 2\n3 4\n\n", {}, 2}, LoadCase{"1,2\n3,4\n", {}, 2},
        LoadCase{"1 2\n3 nan\n", {"Line 2 holds a value that is not a finite number.\n{file}, line 2"}, -1},
        LoadCase{"", {std::string(strings::kNeedTwoDimensions) + "\nThere is no text in {file}."}, -1},
        LoadCase{"3 0\n1 0\nend\n",
                 {strings::kSortHint, "Line 3: column 1 is not a number.\n{file}, line 3"},
                 -1}));

// ---- Tables of more than two columns -------------------------------------------------------------

TEST_F(DialogTest, WideTableAsksForColumnsOnceAndRemembersTheChoice) {
    using Question = CScriptedPlatform::ColumnQuestion;
    const std::string table = WriteFile("table.txt", "t;x;y\n0;1,5;10\n1;2,5;20\n");
    platform.columnAnswers.push_back(std::pair{1, 2});
    ASSERT_TRUE(dlg->LoadDataFile(table));
    EXPECT_EQ(platform.columnQuestions, (std::vector<Question>{{{"t", "x", "y"}, {0, 1}}}));
    EXPECT_EQ(dlg->m_nItems, 2);
    EXPECT_EQ(Graph().m_series[CVantrelDlg::kDataSeries]->m_pX[1], 2.5);
    EXPECT_EQ(Graph().m_series[CVantrelDlg::kDataSeries]->m_pY[1], 20.0);

    // The next table starts from that choice; one without a header offers numbered columns.
    platform.columnAnswers.push_back(std::pair{2, 0});
    ASSERT_TRUE(dlg->LoadDataFile(WriteFile("plain.txt", "1 2 3\n4 5 6\n")));
    EXPECT_EQ(platform.columnQuestions.back(), (Question{{"column 1", "column 2", "column 3"}, {1, 2}}));
    EXPECT_EQ(Graph().m_series[CVantrelDlg::kDataSeries]->m_pX[1], 6.0);
    EXPECT_EQ(Graph().m_series[CVantrelDlg::kDataSeries]->m_pY[1], 4.0);

    // Two columns need no question; a paste of a wide table asks too.
    ASSERT_TRUE(dlg->LoadDataFile(WriteFile("two.txt", "1 2\n3 4\n")));
    EXPECT_EQ(platform.columnQuestions.size(), 2u);
    platform.clipboardIn = {ClipboardRead::Text, "a\tb\tc\td\n1\t2\t3\t4\n5\t6\t7\t8\n"};
    platform.columnAnswers.push_back(std::pair{3, 1});
    Click(IDC_PASTE);
    EXPECT_EQ(platform.columnQuestions.back(), (Question{{"a", "b", "c", "d"}, {2, 0}}));
    EXPECT_EQ(Graph().m_series[CVantrelDlg::kDataSeries]->m_pX[0], 4.0);
    EXPECT_EQ(Graph().m_series[CVantrelDlg::kDataSeries]->m_pY[0], 2.0);
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(DialogTest, CancelledColumnChoiceChangesNothing) {
    LoadPoints(kTenPoints);
    Click(IDC_FIT);
    ASSERT_TRUE(dlg->State().FitShown());
    platform.columnAnswers.push_back(std::nullopt);
    EXPECT_FALSE(dlg->LoadDataFile(WriteFile("table.txt", "1 2 3\n4 5 6\n")));
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(dlg->m_nItems, 10);
    EXPECT_EQ(SeriesCount(), 2);
    EXPECT_TRUE(dlg->State().FitShown());
}

TEST_F(DialogTest, LoadThatCannotOpenTheFileKeepsThePoints) {
    LoadPoints(kFourPoints);
    platform.openAnswers.push_back(dir.filePath("missing.txt").toStdString());
    Click(IDC_LOAD);
    const std::string reason =
        "Couldn't open file\n" + dir.filePath("missing.txt").toStdString() + ": No such file or directory";
    EXPECT_EQ(platform.messages, (std::vector<CScriptedPlatform::Message>{{reason, MessageIcon::Warning}}));
    EXPECT_EQ(dlg->m_nItems, 4);
    EXPECT_EQ(SeriesCount(), 1);
}

TEST_F(DialogTest, LoadCancelledChangesNothing) {
    LoadPoints(kFourPoints);
    Click(IDC_LOAD);  // no answer scripted: cancelled
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(dlg->m_nItems, 4);
}

TEST_F(DialogTest, DropLoadsTheFirstFile) {
    const std::string first = WriteFile("first.txt", kFourPoints);
    const std::string second = WriteFile("second.txt", kTenPoints);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(first)),
                  QUrl::fromLocalFile(QString::fromStdString(second))});
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(dlg.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(dlg.get(), &drop);
    EXPECT_TRUE(platform.messages.empty()) << platform.messages[0].text;
    EXPECT_EQ(dlg->m_nItems, 4);
    EXPECT_TRUE(dlg->acceptDrops());
    // Edit boxes would swallow the drop and insert the URL: they take none.
    for (int id : {IDC_DEGREE, IDC_HALFWINDOW, IDC_ROBUSTITER, IDC_ITEMS, IDC_DATASYMBOLTYPE})
        EXPECT_FALSE(dlg->GetDlgItem(id)->acceptDrops()) << id;
    EXPECT_FALSE(Results()->viewport()->acceptDrops());
}

const std::string kNoPastedText =
    std::string(strings::kNeedTwoDimensions) + "\n" + strings::kFoundNoPastedText;

struct PasteCase {
    ClipboardText clipboard;
    std::vector<std::string> messages;
    int items;  // -1: refused, the points loaded before stay
};

void PrintTo(const PasteCase& c, std::ostream* os) {
    *os << "status " << static_cast<int>(c.clipboard.status) << ", " << c.messages.size() << " messages";
}

class DialogPasteTest : public DialogTest, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(DialogPasteTest, PasteShowsThePointsOrTheReason) {
    const PasteCase& c = GetParam();
    LoadPoints(kTenPoints);
    platform.clipboardIn = c.clipboard;
    Click(IDC_PASTE);
    EXPECT_EQ(platform.Texts(), c.messages);
    const int items = c.items < 0 ? 10 : c.items;
    EXPECT_EQ(dlg->m_nItems, items);
    EXPECT_EQ(Edit(IDC_ITEMS)->text(), QString::number(items));
    EXPECT_EQ(SeriesCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Clipboard, DialogPasteTest,
    ::testing::Values(
        PasteCase{{ClipboardRead::Text, "x\ty\n1\t2\n3\t4\n5\t6\n"}, {}, 3},
        PasteCase{{ClipboardRead::Text, "3 1\n1 2\n"}, {strings::kSortHint}, 2},
        PasteCase{{ClipboardRead::Text, "1 2\n3 4\nend\n"}, {"Line 3: column 1 is not a number."}, -1},
        PasteCase{{ClipboardRead::Text, "1 2\n\n"},
                  {std::string(strings::kLessThanFour) + "\n" + strings::kPasteHoldsOnePoint},
                  -1},
        PasteCase{{ClipboardRead::Text, "1;2,5\r\n3;4\r\n"}, {}, 2},
        PasteCase{{ClipboardRead::NoText, ""}, {kNoPastedText}, -1},
        PasteCase{{ClipboardRead::CannotAttach, ""}, {strings::kCouldntAttachClipboard}, -1},
        PasteCase{{ClipboardRead::GetDataFailed, ""}, {strings::kGetDataFailed, kNoPastedText}, -1},
        PasteCase{{ClipboardRead::Unrecognised, ""}, {strings::kUnrecognisedFormat, kNoPastedText}, -1}));

TEST_F(DialogTest, CtrlVPastesPointsOutsideTheEditBoxes) {
    platform.clipboardIn = {ClipboardRead::Text, "1 2\n3 4\n"};
    Button(IDC_FIT)->setFocus();
    QTest::keyClick(dlg->windowHandle(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(dlg->m_nItems, 2);
    // In an edit box Ctrl+V is the box's own paste.
    platform.clipboardIn = {ClipboardRead::Text, "5 6\n7 8\n9 10\n"};
    Edit(IDC_DEGREE)->setFocus();
    QTest::keyClick(dlg->windowHandle(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(dlg->m_nItems, 2);
}

TEST_F(DialogTest, CtrlOLoadsAndCtrlSSaves) {
    platform.openAnswers.push_back(WriteFile("in.txt", kFourPoints));
    QTest::keyClick(dlg->windowHandle(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(dlg->m_nItems, 4);
    const std::string path = dir.filePath("saved.txt").toStdString();
    platform.saveAnswers.push_back(path);
    QTest::keyClick(dlg->windowHandle(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(ReadFile(path).substr(0, 19), "1.000000\t2.000000\r\n");
}

// ---- Save and copy -----------------------------------------------------------------------------

TEST_F(DialogTest, SaveWritesTwoColumnsOrThreeWhileAFitIsShown) {
    LoadPoints("1 2\n3 4\n");
    const std::string path = dir.filePath("out.txt").toStdString();
    platform.saveAnswers.push_back(path);
    Click(IDC_SAVE);
    EXPECT_EQ(ReadFile(path), "1.000000\t2.000000\r\n3.000000\t4.000000\r\n");

    Click(IDC_POLYNOMIAL);
    Click(IDC_FIT);
    platform.saveAnswers.push_back(path);
    Click(IDC_SAVE);
    EXPECT_EQ(ReadFile(path), "1.000000\t2.000000\t2.000000\r\n3.000000\t4.000000\t4.000000\r\n");
    EXPECT_TRUE(platform.messages.empty());
}

// A save that fails names the file and the system's reason, for the results and for the graph.
TEST_F(DialogTest, FailedSaveSaysWhichFileAndWhy) {
    LoadPoints("1 2\n3 4\n");
    const std::string missing = dir.filePath("no/such/folder.txt").toStdString();
    const struct {
        int button;
        std::string path;
        std::string message;
    } cases[] = {
        {IDC_SAVE, missing, "Couldn't open file\n" + missing + ": No such file or directory"},
        {IDC_SAVE, "/dev/full", "Couldn't write file\n/dev/full: No space left on device"},
        {IDC_SAVEGRAPH, missing + ".png",
         "Couldn't open file\n" + missing + ".png: No such file or directory"},
    };
    for (const auto& c : cases) {
        platform.messages.clear();
        platform.saveAnswers.push_back(FileDialogAnswer(c.path, 1));  // "All files": the name as given
        Click(c.button);
        EXPECT_EQ(platform.messages,
                  (std::vector<CScriptedPlatform::Message>{{c.message, MessageIcon::None}}))
            << c.path;
    }
}

TEST_F(DialogTest, CopyTextUsesLineFeeds) {
    Click(IDC_COPYTEXT);
    EXPECT_EQ(platform.clipboardTextOut, std::optional<std::string>(""));
    LoadPoints("1 2\n3 4\n");
    Click(IDC_POLYNOMIAL);
    Click(IDC_FIT);
    Click(IDC_COPYTEXT);
    EXPECT_EQ(platform.clipboardTextOut,
              std::optional<std::string>("1.000000\t2.000000\t2.000000\n3.000000\t4.000000\t4.000000\n"));
    // A withdrawn fit leaves two columns again.
    Type(IDC_DEGREE, "0");
    Leave();
    Click(IDC_COPYTEXT);
    EXPECT_EQ(platform.clipboardTextOut,
              std::optional<std::string>("1.000000\t2.000000\n3.000000\t4.000000\n"));
}

TEST_F(DialogTest, CopyGraphPutsTheGraphWindowsPicture) {
    LoadPoints(kTenPoints);
    Click(IDC_COPYGRAPH);
    EXPECT_EQ(platform.clipboardImageOut.size(), Graph().size());
}

// Save graph: PNG or SVG by the name's extension, the window's own picture; anything else is
// refused with a message and writes nothing.
TEST_F(DialogTest, SaveGraphByExtension) {
    LoadPoints(kTenPoints);
    const std::string png = dir.filePath("graph.png").toStdString();
    platform.saveAnswers.push_back(png);
    Click(IDC_SAVEGRAPH);
    const QImage saved(QString::fromStdString(png), "PNG");
    ASSERT_EQ(saved.size(), Graph().size());
    Click(IDC_COPYGRAPH);
    EXPECT_EQ(saved, platform.clipboardImageOut.convertToFormat(saved.format()));

    const std::string svg = dir.filePath("graph.svg").toStdString();
    platform.saveAnswers.push_back(svg);
    Click(IDC_SAVEGRAPH);
    EXPECT_NE(ReadFile(svg).find("<svg"), std::string::npos);
    EXPECT_TRUE(platform.messages.empty());

    const std::string gif = dir.filePath("graph.gif").toStdString();
    platform.saveAnswers.push_back(gif);
    Click(IDC_SAVEGRAPH);
    EXPECT_EQ(platform.Texts(), (std::vector<std::string>{strings::kPictureBadExtension}));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(gif)));
}

// The file dialogs: their titles and filters; each starts in the data file's folder (else the
// last folder used, else home) with the data's name proposed.
TEST_F(DialogTest, FileDialogsStartWhereTheDataAreAndProposeTheirName) {
    const std::string home = QFile::encodeName(QDir::homePath()).toStdString();
    const std::string folder = QFile::encodeName(QDir(dir.path()).absolutePath()).toStdString();
    Click(IDC_LOAD);
    EXPECT_EQ(platform.lastOpenOptions.title, "Load data");
    EXPECT_EQ(platform.lastOpenOptions.filters,
              (std::vector<std::string>{"Data files (*.txt *.csv *.tsv *.dat)", "All files (*)"}));
    EXPECT_EQ(platform.lastOpenOptions.start, home);
    Click(IDC_SAVEGRAPH);
    EXPECT_EQ(platform.lastSaveOptions.start, home);  // no points: no name

    LoadPoints(kFourPoints);  // points.txt
    const struct {
        int button;
        const char* title;
        std::vector<std::string> filters;
        std::string start;
    } cases[] = {
        {IDC_SAVE, "Save results", {"Text files (*.txt)", "All files (*)"}, folder + "/points.fit.txt"},
        {IDC_SAVEGRAPH,
         "Save graph",
         {"PNG picture (*.png)", "SVG picture (*.svg)", "PDF document (*.pdf)"},
         folder + "/points.png"},
    };
    for (const auto& c : cases) {
        Click(c.button);
        EXPECT_EQ(platform.lastSaveOptions.title, c.title);
        EXPECT_EQ(platform.lastSaveOptions.filters, c.filters) << c.title;
        EXPECT_EQ(platform.lastSaveOptions.start, c.start) << c.title;
    }
    Click(IDC_LOAD);
    EXPECT_EQ(platform.lastOpenOptions.start, folder);
    // Pasted points have no folder: the last one used, and their own name.
    platform.clipboardIn = {ClipboardRead::Text, "1 2\n3 4\n"};
    Click(IDC_PASTE);
    Click(IDC_SAVE);
    EXPECT_EQ(platform.lastSaveOptions.start, folder + "/pasted.fit.txt");
}

// A name chosen without an extension takes the chosen filter's (a bare name under the SVG filter is
// written as SVG); one with an extension keeps it.
TEST_F(DialogTest, SaveTakesTheChosenFiltersExtension) {
    LoadPoints(kTenPoints);
    const auto path = [this](const char* name) { return dir.filePath(name).toStdString(); };
    platform.saveAnswers.push_back(FileDialogAnswer(path("g4"), 1));
    Click(IDC_SAVEGRAPH);
    EXPECT_NE(ReadFile(path("g4.svg")).find("<svg"), std::string::npos);
    platform.saveAnswers.push_back(FileDialogAnswer(path("g5"), 0));
    Click(IDC_SAVEGRAPH);
    EXPECT_EQ(QImage(QString::fromStdString(path("g5.png")), "PNG").size(), Graph().size());
    platform.saveAnswers.push_back(FileDialogAnswer(path("g6.png"), 1));
    Click(IDC_SAVEGRAPH);
    EXPECT_EQ(QImage(QString::fromStdString(path("g6.png")), "PNG").size(), Graph().size());
    platform.saveAnswers.push_back(FileDialogAnswer(path("r1"), 0));
    Click(IDC_SAVE);
    EXPECT_EQ(ReadFile(path("r1.txt")).substr(0, 19), "0.000000\t0.000000\r\n");
    platform.saveAnswers.push_back(FileDialogAnswer(path("r2"), 1));  // All files: as typed
    Click(IDC_SAVE);
    EXPECT_EQ(ReadFile(path("r2")).substr(0, 19), "0.000000\t0.000000\r\n");
    EXPECT_TRUE(platform.messages.empty());
}

// The title names the data: the file's name, or pasted points; a refused load or paste keeps it.
TEST_F(DialogTest, TitleNamesTheData) {
    EXPECT_EQ(dlg->windowTitle(), "Vantrel");
    LoadPoints(kFourPoints);
    EXPECT_EQ(dlg->windowTitle(), "points - Vantrel");
    platform.clipboardIn = {ClipboardRead::Text, "1 2\n3 4\n"};
    Click(IDC_PASTE);
    EXPECT_EQ(dlg->windowTitle(), "Pasted points - Vantrel");
    platform.clipboardIn = {ClipboardRead::Text, "1 2\nend\n"};
    Click(IDC_PASTE);
    EXPECT_EQ(dlg->windowTitle(), "Pasted points - Vantrel");
    EXPECT_FALSE(dlg->LoadDataFile(dir.filePath("missing.txt").toStdString()));
    EXPECT_EQ(dlg->windowTitle(), "Pasted points - Vantrel");
    EXPECT_TRUE(dlg->LoadDataFile(WriteFile("run 7.csv", kFourPoints)));
    EXPECT_EQ(dlg->windowTitle(), "run 7 - Vantrel");
}

// Zooming with the wheel unticks both AutoScl boxes and leaves the limits typed-in; Home (away
// from an edit box) ticks them again and scales automatically.
TEST_F(DialogTest, ZoomUnticksAutoScaleAndHomeRestoresIt) {
    LoadPoints(kTenPoints);
    const vantrel::AxisLimits automatic = Graph().Limits();
    const QPointF at(Graph().width() / 2.0, Graph().height() / 2.0);
    QWheelEvent wheel(at, Graph().mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&Graph(), &wheel);
    QApplication::processEvents();
    EXPECT_FALSE(Button(IDC_AUTOX)->isChecked());
    EXPECT_FALSE(Button(IDC_AUTOY)->isChecked());
    EXPECT_FALSE(dlg->m_bAutoX || dlg->m_bAutoY);
    EXPECT_LT(Graph().m_dXMax - Graph().m_dXMin, automatic.xMax - automatic.xMin);
    // The dialog's own reading of its boxes keeps the graph as it is.
    Click(IDC_GRID);
    EXPECT_FALSE(Graph().m_bAutoScaleX || Graph().m_bAutoScaleY);

    Button(IDC_FIT)->setFocus();
    QTest::keyClick(dlg->windowHandle(), Qt::Key_Home);
    QApplication::processEvents();
    EXPECT_TRUE(Button(IDC_AUTOX)->isChecked());
    EXPECT_TRUE(Button(IDC_AUTOY)->isChecked());
    EXPECT_EQ(Graph().Limits(), automatic);
}

// A header line of two words names the axes; anything else leaves them without titles.
TEST_F(DialogTest, AxisTitlesFromTheHeader) {
    struct Case {
        const char* content;
        vantrel::AxisTitles titles;
    } cases[] = {
        {"temperature resistance\n1 2\n2 3\n", {"temperature", "resistance"}},
        {"a comment line\ntime  volts \r\n1 2\n2 3\n", {"time", "volts"}},
        {"one two three\n1 2\n2 3\n", {}},
        {"1 2\n2 3\n", {}},
    };
    for (const Case& c : cases) {
        LoadPoints(c.content);
        EXPECT_EQ(Graph().m_titles.x, c.titles.x) << c.content;
        EXPECT_EQ(Graph().m_titles.y, c.titles.y) << c.content;
    }
    platform.clipboardIn = ClipboardText{ClipboardRead::Text, "depth pressure\n1 2\n2 3\n"};
    Click(IDC_PASTE);
    EXPECT_EQ(Graph().m_titles.x, "depth");
    EXPECT_EQ(Graph().m_titles.y, "pressure");
}

// ---- Window ------------------------------------------------------------------------------------

// At every size: the column from the top down to OK, Cancel and Help at the window's foot (with a
// scroll bar while it is shorter than its controls), the graph 10 pixels right of it and from the
// other edges, the readout strip (18 pixels) under the graph.
TEST_F(DialogTest, ColumnAndGraphFillTheWindowAtEverySize) {
    const int foot = dlg->height() - Button(IDOK)->y();
    const int natural = dlg->Column()->NaturalHeight();
    const QSize least = dlg->minimumSize();
    for (const QSize size : {least, least + QSize(300, 100), least + QSize(600, 0),
                             QSize(1200, natural + foot), QSize(1300, natural + foot + 300)}) {
        dlg->resize(size);
        QApplication::processEvents();
        ASSERT_EQ(dlg->size(), size);
        const QRect column = dlg->Column()->geometry();
        EXPECT_EQ(column.topLeft(), QPoint(0, 0)) << size.height();
        EXPECT_EQ(column.bottom() + 1, size.height() - foot) << size.height();
        EXPECT_EQ(dlg->Column()->verticalScrollBar()->isVisible(), size.height() - foot < natural)
            << size.height();
        for (const int id : {IDOK, IDCANCEL, ID_HELP}) EXPECT_EQ(Button(id)->y(), size.height() - foot) << id;
        const int left = column.right() + 1 + 10;
        EXPECT_EQ(Graph().geometry(), QRect(left, 10, size.width() - 10 - left, size.height() - 20 - 18))
            << size.width();
        EXPECT_EQ(Readout().geometry(), QRect(left, size.height() - 10 - 18, size.width() - 10 - left, 18));
    }
}

// A taller window gives its extra height to the results and Statistics boxes, in equal shares, and
// everything under them moves down; a wider one gives its extra width to the graph.
TEST_F(DialogTest, ExtraHeightGoesToTheResultsAndStatistics) {
    const int foot = dlg->height() - Button(IDOK)->y();
    const auto at = [this](int id) { return dlg->GetDlgItem(id)->geometry(); };
    Settle();  // the window's first placement on the screen, before the sizes below
    dlg->resize(1000, dlg->Column()->NaturalHeight() + foot);
    QApplication::processEvents();
    const QRect results = at(IDC_RESULTS), statistics = at(IDC_STATISTICS), fit = at(IDC_FIT),
                saveGraph = at(IDC_SAVEGRAPH), load = at(IDC_LOAD), graph = Graph().geometry();
    dlg->resize(1200, dlg->height() + 300);
    QApplication::processEvents();
    EXPECT_EQ(at(IDC_RESULTS), results.adjusted(0, 0, 0, 150));
    EXPECT_EQ(at(IDC_STATISTICS), statistics.adjusted(0, 150, 0, 300));
    EXPECT_EQ(at(IDC_FIT), fit.translated(0, 300));
    EXPECT_EQ(at(IDC_SAVEGRAPH), saveGraph.translated(0, 300));
    EXPECT_EQ(at(IDC_LOAD), load);
    EXPECT_EQ(Graph().geometry(), graph.adjusted(0, 0, 200, 300));
}

// The window can be made as small as 800 x 560 and smaller; at its smallest every control of the
// column comes into view, the focus scrolling the column to it; the buttons at the foot, the graph
// and its four limit boxes stay whole and apart, whatever numbers the boxes hold.
TEST_F(DialogTest, SmallestWindowReachesEveryControl) {
    LoadPoints("-1.2345678e+300 -2.3456789e+300\n1.2345678e+300 2.3456789e+300\n");
    EXPECT_LE(dlg->minimumWidth(), 800);
    EXPECT_LE(dlg->minimumHeight(), 560);
    dlg->resize(100, 100);
    QApplication::processEvents();
    EXPECT_EQ(dlg->size(), dlg->minimumSize());
    const QRect window = dlg->rect();
    CColumnPane* column = dlg->Column();
    const QRect shown(column->viewport()->mapTo(dlg.get(), QPoint(0, 0)), column->viewport()->size());
    EXPECT_TRUE(window.contains(shown));
    for (const DialogItem& item : VantrelDialogTemplate().items) {
        if (item.id == IDC_STATIC) continue;
        QWidget* control = dlg->GetDlgItem(item.id);
        const auto placed = [&] { return QRect(control->mapTo(dlg.get(), QPoint(0, 0)), control->size()); };
        if (item.id == IDOK || item.id == IDCANCEL || item.id == ID_HELP) {
            EXPECT_TRUE(window.contains(placed())) << item.id;
            continue;
        }
        if (control->focusPolicy() & Qt::TabFocus && control->isEnabled()) {
            control->setFocus(Qt::TabFocusReason);
        } else {  // scrolled to by hand, its top at the top of what is shown
            column->verticalScrollBar()->setValue(control->mapTo(column->widget(), QPoint(0, 0)).y());
        }
        QApplication::processEvents();
        EXPECT_TRUE(shown.contains(placed())) << item.id;
    }
    const QRect graph = Graph().geometry();
    const QRect readout = Readout().geometry();
    EXPECT_TRUE(window.contains(graph));
    EXPECT_TRUE(window.contains(readout));
    EXPECT_EQ(readout.height(), 18);
    EXPECT_EQ(readout.top(), graph.bottom() + 1);
    EXPECT_GT(graph.left(), column->geometry().right());
    std::vector<QRect> boxes;
    for (const int id : {101, 102, 103, 104}) {
        const QWidget* box = Graph().findChild<QWidget*>(QString::number(id));
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isVisible()) << id;
        EXPECT_TRUE(Graph().rect().contains(box->geometry())) << id;
        for (const QRect& other : boxes) EXPECT_FALSE(other.intersects(box->geometry())) << id;
        boxes.push_back(box->geometry());
    }
}

// Tab goes through the window as a reader does: the left column top to bottom, each row left to
// right, then the graph (one stop, whose limit boxes it visits itself), then OK, Cancel and Help.
// Read-only boxes are never visited; in Polynomial mode the results box is enabled and still skipped.
TEST_F(DialogTest, TabWalksTheWindowInReadingOrder) {
    const QStringList display{"1004", "1261",     "1262", "1264", "1008",  "1268", "1265", "1266",
                              "1267", "1009",     "1263", "1374", "1375",  "1010", "1011", "1006",
                              "1016", "GraphWnd", "1",    "2",    "57670", "1000"};
    const struct {
        int mode;
        QStringList order;
    } cases[] = {
        {IDC_SMOOTH, QStringList{"1000", "1001", "1002", "1012", "1003", "1015"} + display},
        {IDC_POLYNOMIAL, QStringList{"1000", "1001", "1002", "1012", "1015"} + display},
    };
    for (const auto& c : cases) {
        Click(c.mode);
        Button(IDC_LOAD)->setFocus();
        QStringList seen{QApplication::focusWidget()->objectName()};
        for (int press = 0; press < 60 && seen.size() < c.order.size(); ++press) {
            QTest::keyClick(dlg->windowHandle(), Qt::Key_Tab);
            QApplication::processEvents();
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            const bool inGraph = focus == &Graph() || Graph().isAncestorOf(focus);
            if (inGraph && seen.back() == "GraphWnd") continue;
            seen.push_back(inGraph ? QString("GraphWnd") : focus->objectName());
        }
        EXPECT_EQ(seen, c.order) << c.mode;
    }
}

// The graph sits between Save graph and OK in the tab order: Tab enters it at its first limit box,
// Shift+Tab from the control after it (OK) at its last.
TEST_F(DialogTest, TabEntersTheGraphFromBothSides) {
    Button(IDC_SAVEGRAPH)->setFocus();
    QTest::keyClick(dlg->windowHandle(), Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "101");
    Button(IDOK)->setFocus();
    QTest::keyClick(dlg->windowHandle(), Qt::Key_Tab, Qt::ShiftModifier);
    QApplication::processEvents();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "104");
}

// ---- Keys and ending ---------------------------------------------------------------------------

TEST_F(DialogTest, FitIsTheDefaultButtonAndHasTheFocusAtTheStart) {
    auto* fit = qobject_cast<QPushButton*>(Button(IDC_FIT));
    ASSERT_NE(fit, nullptr);
    EXPECT_TRUE(fit->isDefault());
    EXPECT_FALSE(qobject_cast<QPushButton*>(Button(IDOK))->isDefault());
    EXPECT_EQ(FocusName(), "1004");
}

// Enter in a box takes its value as leaving the box does, and the window stays: in Degree,
// Half-window and Robust iter it then fits, in a display or axis-limit box it only restyles.
struct EnterCase {
    const char* name;
    int id;  // a box of the window, or an axis-limit box of the graph (101 to 104)
    const char* text;
    Qt::Key key;
    bool fits;
    std::function<bool(const CVantrelDlg&)> applied;
};

void PrintTo(const EnterCase& c, std::ostream* os) { *os << c.name; }

class DialogEnterTest : public DialogTest, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(DialogEnterTest, EnterAppliesTheBoxAndKeepsTheWindow) {
    const EnterCase& c = GetParam();
    LoadPoints(kTenPoints);
    Click(IDC_AUTOY);  // Y limits typed in
    QLineEdit* box = c.id < 1000 ? Graph().LimitBox(c.id) : Edit(c.id);
    ASSERT_NE(box, nullptr);
    box->setFocus();
    box->setText(c.text);
    QTest::keyClick(box, c.key);
    Settle();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(platform.messages.empty()) << platform.messages[0].text;
    EXPECT_EQ(dlg->State().FitShown(), c.fits);
    EXPECT_TRUE(c.applied(*dlg));
    EXPECT_EQ(QApplication::focusWidget(), box);
}

const auto DataSeries = [](const CVantrelDlg& d) { return d.Graph()->m_series[CVantrelDlg::kDataSeries]; };

INSTANTIATE_TEST_SUITE_P(
    Boxes, DialogEnterTest,
    ::testing::Values(EnterCase{"Degree", IDC_DEGREE, "2", Qt::Key_Return, true,
                                [](const CVantrelDlg& d) { return d.m_nDegree == 2; }},
                      EnterCase{"DegreeKeypadEnter", IDC_DEGREE, "0", Qt::Key_Enter, true,
                                [](const CVantrelDlg& d) { return d.m_nDegree == 0; }},
                      EnterCase{"HalfWindow", IDC_HALFWINDOW, "2", Qt::Key_Return, true,
                                [](const CVantrelDlg& d) { return d.m_nHalfWindow == 2; }},
                      EnterCase{"RobustIter", IDC_ROBUSTITER, "-1", Qt::Key_Return, true,
                                [](const CVantrelDlg& d) { return d.m_nRobustIter == -1; }},
                      EnterCase{"DataSymbolType", IDC_DATASYMBOLTYPE, "3", Qt::Key_Return, false,
                                [](const CVantrelDlg& d) { return DataSeries(d)->m_nSymbol == 3; }},
                      EnterCase{"DataSymbolSize", IDC_DATASYMBOLSIZE, "6", Qt::Key_Return, false,
                                [](const CVantrelDlg& d) { return DataSeries(d)->m_nSymbolSize == 6; }},
                      EnterCase{"FitSymbolType", IDC_FITSYMBOLTYPE, "2", Qt::Key_Return, false,
                                [](const CVantrelDlg& d) { return d.m_nFitSymbolType == 2; }},
                      EnterCase{"FitSymbolSize", IDC_FITSYMBOLSIZE, "7", Qt::Key_Return, false,
                                [](const CVantrelDlg& d) { return d.m_nFitSymbolSize == 7; }},
                      EnterCase{"YMin", vantrel::kIdYMin, "-50", Qt::Key_Return, false,
                                [](const CVantrelDlg& d) { return d.Graph()->Limits().yMin == -50; }},
                      EnterCase{"YMaxKeypadEnter", vantrel::kIdYMax, "500", Qt::Key_Enter, false,
                                [](const CVantrelDlg& d) { return d.Graph()->Limits().yMax == 500; }}),
    [](const ::testing::TestParamInfo<EnterCase>& info) { return info.param.name; });

// A value refused on Enter is refused as on leaving: its message, no fit, the focus back in the box.
TEST_F(DialogTest, EnterOnARefusedValueShowsWhyAndDoesNotFit) {
    LoadPoints(kTenPoints);
    Type(IDC_DEGREE, "9");
    QTest::keyClick(Edit(IDC_DEGREE), Qt::Key_Return);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(platform.Texts(), std::vector<std::string>{"Please enter an integer between 0 and 6."});
    EXPECT_FALSE(dlg->State().FitShown());
    EXPECT_EQ(FocusName(), "1002");
}

TEST_F(DialogTest, EnterOutsideTheBoxesFits) {
    LoadPoints(kTenPoints);
    Button(IDC_GRID)->setFocus();
    QTest::keyClick(Button(IDC_GRID), Qt::Key_Return);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(dlg->State().FitShown());
}

// Esc with nothing open does nothing at all: the window, the text typed and the fit stay.
TEST_F(DialogTest, EscapeDoesNothing) {
    LoadPoints(kTenPoints);
    Click(IDC_FIT);
    Type(IDC_DEGREE, "2");
    QTest::keyClick(Edit(IDC_DEGREE), Qt::Key_Escape);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(Edit(IDC_DEGREE)->text(), "2");
    EXPECT_EQ(dlg->m_nDegree, 1);
    EXPECT_TRUE(dlg->State().FitShown());
    Button(IDC_FIT)->setFocus();
    QTest::keyClick(Button(IDC_FIT), Qt::Key_Escape);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(platform.messages.empty());
}

// OK (after checking the boxes), Cancel, Ctrl+Q and the close box end the program; only pasted
// points that were never saved make them ask first, and No keeps the window.
TEST_F(DialogTest, EndingAsksOnlyBeforeLosingUnsavedPastedPoints) {
    const std::vector<std::pair<const char*, std::function<void()>>> enders{
        {"OK", [this] { Click(IDOK); }},
        {"Cancel", [this] { Click(IDCANCEL); }},
        {"close box", [this] { dlg->close(); }},
        {"Ctrl+Q", [this] { QTest::keyClick(dlg->windowHandle(), Qt::Key_Q, Qt::ControlModifier); }},
    };
    const auto ends = [this](const std::function<void()>& end) {
        EXPECT_TRUE(ShowActive(dlg.get()));
        end();
        return !dlg->isVisible();
    };
    platform.clipboardIn = {ClipboardRead::Text, "1 2\n3 4\n"};
    for (const auto& [name, end] : enders) {
        Reopen();
        EXPECT_TRUE(ends(end)) << name << ": no points";
        Reopen();
        LoadPoints(kFourPoints);
        EXPECT_TRUE(ends(end)) << name << ": a file's points";
        EXPECT_EQ(platform.questions, 0) << name;

        Reopen();
        Click(IDC_PASTE);
        platform.yesNoAnswers = {false};
        EXPECT_FALSE(ends(end)) << name << ": No keeps the pasted points";
        EXPECT_EQ(platform.Texts(), std::vector<std::string>{strings::kQuitLosesPastedPoints}) << name;
        EXPECT_EQ(dlg->m_nItems, 2);
        platform.yesNoAnswers = {true};
        EXPECT_TRUE(ends(end)) << name << ": Yes lets them go";

        Reopen();
        Click(IDC_PASTE);
        platform.saveAnswers.push_back(dir.filePath("kept.txt").toStdString());
        Click(IDC_SAVE);
        platform.questions = 0;
        EXPECT_TRUE(ends(end)) << name << ": saved";
        EXPECT_EQ(platform.questions, 0) << name;
        platform.messages.clear();
    }
}

TEST_F(DialogTest, OkChecksTheBoxesBeforeEnding) {
    Edit(IDC_DEGREE)->setText("9");
    Click(IDOK);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(platform.Texts(), std::vector<std::string>{"Please enter an integer between 0 and 6."});
    Edit(IDC_DEGREE)->setText("2");
    Click(IDOK);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), IDOK);
}

}  // namespace

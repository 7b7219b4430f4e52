#include "ui/graph/Graph.h"

#include <algorithm>

#include <QApplication>
#include <QFocusEvent>
#include <QFont>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QWheelEvent>

#include <cmath>

#include "core/text/Strings.h"
#include "picture/GraphPicture.h"
#include "ui/platform/Messages.h"
#include "ui/platform/PlatformServices.h"

namespace {

constexpr int kBorder = 1;          // the window's border, outside the client area
constexpr double kWheelZoom = 0.8;  // one wheel notch in shows 80% of the span
constexpr int kWheelNotch = 120;    // angle delta of one notch, in eighths of a degree
constexpr int kDragStart = 3;       // pixels the pointer moves before a press becomes a pan

void SetUpLimitBox(CDoubleEdit& box, int id, const char* toolTip, QWidget* graph) {
    box.setParent(graph);
    box.setObjectName(QString::number(id));
    box.setToolTip(QString::fromUtf8(toolTip));
    box.setFrame(false);
    box.setAlignment(Qt::AlignRight | Qt::AlignTop);
    // Qt keeps a few pixels around the text of a frameless line edit; these margins put the
    // numbers where the window's picture has them (one pixel from the right edge, at the top).
    box.setTextMargins(0, -1, -3, 0);
    box.setAcceptDrops(false);
    // The dialog sees the graph as one tab stop; the graph itself moves the focus among its boxes.
    box.setFocusPolicy(Qt::ClickFocus);
    box.setGeometry(5, 5, 35, 20);
    // The same face as the window's picture, so the copy shows the numbers as the screen does.
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(vantrel::kLimitBoxFontPixels);
    box.setFont(font);
    QPalette palette = box.palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    box.setPalette(palette);
    box.show();
}

}  // namespace

CGraph::CGraph(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("GraphWnd"));
    setFocusPolicy(Qt::TabFocus);  // a click on the graph leaves the keyboard focus where it is
    setMouseTracking(true);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(20, 20, 280, 280);  // until the owner lays it out

    // Creation order of the boxes as the window has always made them.
    SetUpLimitBox(m_editXMin, vantrel::kIdXMin, strings::kTipXMin, this);
    SetUpLimitBox(m_editXMax, vantrel::kIdXMax, strings::kTipXMax, this);
    SetUpLimitBox(m_editYMin, vantrel::kIdYMin, strings::kTipYMin, this);
    SetUpLimitBox(m_editYMax, vantrel::kIdYMax, strings::kTipYMax, this);
    RefreshLimitBoxes();

    // Focus-in needs the widget that lost the focus: remember the focus widget of every change, so
    // that during the next change it still names the one losing it.
    m_pFocusBefore = QApplication::focusWidget();
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { m_pFocusBefore = now; });

    // Home scales automatically again, wherever the focus is in the window (an edit box keeps
    // Home for its own cursor).
    auto* home = new QShortcut(QKeySequence(Qt::Key_Home), this);
    home->setContext(Qt::WindowShortcut);
    connect(home, &QShortcut::activated, this, &CGraph::ResetZoomByPointer);
}

CGraph::~CGraph() {
    // The boxes are destroyed after m_pFocusBefore; the focus leaving one of them must not write it.
    disconnect(qApp, nullptr, this, nullptr);
}

int CGraph::ClientWidth() const { return std::max(0, width() - 2 * kBorder); }
int CGraph::ClientHeight() const { return std::max(0, height() - 2 * kBorder); }
QRect CGraph::ClientRect() const { return QRect(kBorder, kBorder, ClientWidth(), ClientHeight()); }

BOOL CGraph::UpdateCursorPos(int x, int y) {
    return vantrel::SelectableXYGraphCore::UpdateCursorPos(x, y, ClientWidth(), ClientHeight()) ? TRUE
                                                                                                : FALSE;
}

CDoubleEdit* CGraph::LimitBox(int id) {
    switch (id) {
        case vantrel::kIdYMax:
            return &m_editYMax;
        case vantrel::kIdYMin:
            return &m_editYMin;
        case vantrel::kIdXMin:
            return &m_editXMin;
        case vantrel::kIdXMax:
            return &m_editXMax;
        default:
            return nullptr;
    }
}

vantrel::LimitTexts CGraph::CurrentBoxTexts() const {
    vantrel::LimitTexts texts;
    texts[vantrel::LimitTextIndex(vantrel::kIdYMax)] = m_editYMax.text().toStdString();
    texts[vantrel::LimitTextIndex(vantrel::kIdYMin)] = m_editYMin.text().toStdString();
    texts[vantrel::LimitTextIndex(vantrel::kIdXMin)] = m_editXMin.text().toStdString();
    texts[vantrel::LimitTextIndex(vantrel::kIdXMax)] = m_editXMax.text().toStdString();
    return texts;
}

BOOL CGraph::UpdateData(BOOL bSaveAndValidate) {
    if (!bSaveAndValidate) {
        RefreshLimitBoxes();
        return TRUE;
    }
    const vantrel::LimitExchangeResult result = ReadLimitBoxes(CurrentBoxTexts());
    ShowRefusal(result);
    return result.ok ? TRUE : FALSE;
}

void CGraph::ShowRefusal(const vantrel::LimitExchangeResult& result) {
    if (result.ok) return;
    AfxMessageBox(result.message, MessageIcon::Warning);
    if (CDoubleEdit* box = LimitBox(result.failedId)) {
        // The refused text goes: the box shows what is stored, ready to be typed over.
        box->setText(QString::fromStdString(LimitBoxTexts()[vantrel::LimitTextIndex(result.failedId)]));
        box->setFocus(Qt::OtherFocusReason);
        box->selectAll();
    }
}

void CGraph::RefreshLimitBoxes() {
    const vantrel::LimitTexts texts = LimitBoxTexts();
    for (int id = vantrel::kIdYMax; id <= vantrel::kIdXMax; ++id) {
        CDoubleEdit* box = LimitBox(id);
        const QString text = QString::fromStdString(texts[vantrel::LimitTextIndex(id)]);
        if (box->text() != text) box->setText(text);
        box->setCursorPosition(0);
    }
    PlaceLimitBoxes();
}

void CGraph::InvalidateGraph() { update(); }

void CGraph::SetLimitBoxesReadOnly(bool xAxis, bool readOnly) {
    if (xAxis) {
        m_editXMax.setReadOnly(readOnly);
        m_editXMin.setReadOnly(readOnly);
    } else {
        m_editYMax.setReadOnly(readOnly);
        m_editYMin.setReadOnly(readOnly);
    }
}

bool CGraph::SaveGraph(const std::string& path) {
    const vantrel::LimitTexts texts = CurrentBoxTexts();
    const vantrel::SaveOutcome saved = vantrel::SaveGraphPicture(*this, width(), height(), path, &texts);
    if (!saved.ok) AfxMessageBox(saved.message);
    update();  // the picture painted the graph at the window's outer size
    return saved.ok;
}

void CGraph::CopyToClipboard() {
    const vantrel::LimitTexts texts = CurrentBoxTexts();
    const QImage picture = vantrel::RenderGraphPicture(*this, width(), height(), &texts);
    Platform().SetClipboardImage(picture);
}

bool CGraph::event(QEvent* event) {
    if (const CPrivateMessage* message = AsPrivateMessage(event, WM_DOUBLEEDIT_TAB)) {
        OnDoubleEditTab(message->wParam != 0, static_cast<int>(message->lParam));
        return true;
    }
    return QWidget::event(event);
}

void CGraph::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, width() - 1, height() - 1);
    const int cx = ClientWidth(), cy = ClientHeight();
    if (cx <= 0 || cy <= 0) return;
    painter.drawImage(kBorder, kBorder, vantrel::RenderGraphClient(*this, cx, cy));
    if (m_bRubberBand) {
        // The rectangle a Shift+drag zooms into, drawn over the picture.
        QPen pen(Qt::black, 1, Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(m_rubberFrom, m_rubberTo).normalized().translated(kBorder, kBorder));
    }
    PlaceLimitBoxes();
}

void CGraph::PlaceLimitBoxes() {
    const vantrel::GraphGeometry g = Layout(ClientWidth(), ClientHeight());
    for (int id = vantrel::kIdYMax; id <= vantrel::kIdXMax; ++id) {
        const vantrel::Rect& r = g.Box(id);
        const QRect wanted(r.left + kBorder, r.top + kBorder, r.Width(), r.Height());
        if (LimitBox(id)->geometry() != wanted) LimitBox(id)->setGeometry(wanted);
    }
}

void CGraph::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceLimitBoxes();
    update();
}

void CGraph::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    QWidget* lost = m_pFocusBefore.data();
    const bool cameBack = lost != nullptr && lost != this && lost == NextDlgTabItem(false);
    if (CDoubleEdit* box = LimitBox(vantrel::FocusBoxOnEntry(cameBack)))
        box->setFocus(cameBack ? Qt::BacktabFocusReason : Qt::TabFocusReason);
}

void CGraph::OnDoubleEditTab(bool shift, int id) {
    const vantrel::TabMove move = vantrel::DecideTab(id, shift);
    if (!move.leaveGraph) {
        if (CDoubleEdit* box = LimitBox(move.targetId))
            box->setFocus(shift ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        return;
    }
    const Qt::FocusReason reason = move.backward ? Qt::BacktabFocusReason : Qt::TabFocusReason;
    if (QWidget* next = NextDlgTabItem(move.backward)) {
        next->setFocus(reason);
    } else {
        // The graph is the dialog's only tab stop: the focus comes round to it again.
        setFocus(reason);
    }
}

QWidget* CGraph::NextDlgTabItem(bool previous) const {
    QWidget* top = window();
    QWidget* w = const_cast<CGraph*>(this);
    for (;;) {
        w = previous ? w->previousInFocusChain() : w->nextInFocusChain();
        if (w == nullptr || w == this) return nullptr;
        if (isAncestorOf(w) || w == top || !top->isAncestorOf(w)) continue;
        if ((w->focusPolicy() & Qt::TabFocus) != 0 && w->isEnabled() && w->isVisibleTo(top)) return w;
    }
}

bool CGraph::ClientPoint(const QMouseEvent* event, int& x, int& y) const {
    const QPoint p = event->position().toPoint();
    if (!ClientRect().contains(p)) return false;
    x = p.x() - kBorder;
    y = p.y() - kBorder;
    return true;
}

void CGraph::ReportCursorPos() {
    if (parentWidget() != nullptr)
        SendMessage(parentWidget(), WM_GRAPH_CURSORPOS, reinterpret_cast<WPARAM>(&m_fCursorX),
                    reinterpret_cast<LPARAM>(&m_fCursorY));
    emit CursorPos(m_fCursorX, m_fCursorY);
}

void CGraph::ReportLButtonDown() {
    if (parentWidget() != nullptr) SendMessage(parentWidget(), WM_GRAPH_LBUTTONDOWN, 0, 0);
    emit LButtonDown();
}

void CGraph::ReportPointPicked(int point, int series) {
    if (parentWidget() != nullptr)
        SendMessage(parentWidget(), WM_GRAPH_POINTPICKED, static_cast<WPARAM>(point),
                    static_cast<LPARAM>(series));
    emit PointPicked(point, series);
}

void CGraph::mouseMoveEvent(QMouseEvent* event) {
    int x = 0, y = 0;
    const bool inClient = ClientPoint(event, x, y);
    if (m_bLeftDown && (event->buttons() & Qt::LeftButton) != 0) {
        const QPoint at = event->position().toPoint() - QPoint(kBorder, kBorder);
        if (m_bRubberBand) {
            m_rubberTo = at;
            update();
        } else if (m_bPanning || (at - m_pressAt).manhattanLength() >= kDragStart) {
            m_bPanning = true;
            if (PanBy(m_limitsAtPress, m_pressAt.x(), m_pressAt.y(), at.x(), at.y(), ClientWidth(),
                      ClientHeight()))
                emit AutoScaleChangedByPointer();
        }
    }
    if (m_bTrackCursor && inClient) {
        UpdateCursorPos(x, y);
        ReportCursorPos();
    }
    event->accept();  // the dialog behind the graph has no use for it
}

void CGraph::mousePressEvent(QMouseEvent* event) {
    int x = 0, y = 0;
    if (event->button() == Qt::LeftButton && ClientPoint(event, x, y)) {
        m_bLeftDown = true;
        m_bPanning = false;
        m_pressAt = QPoint(x, y);
        m_limitsAtPress = Limits();
        m_bRubberBand = (event->modifiers() & Qt::ShiftModifier) != 0;
        m_rubberFrom = m_rubberTo = m_pressAt;
        UpdateCursorPos(x, y);
        ReportCursorPos();
        ReportLButtonDown();
    }
    event->accept();
}

void CGraph::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_bLeftDown) {
        m_bLeftDown = false;
        m_bPanning = false;
        if (m_bRubberBand) {
            m_bRubberBand = false;
            const QRect r = QRect(m_rubberFrom, m_rubberTo).normalized();
            // The rectangle's corner pixels become the corners of the new limits.
            if (ZoomToRect(vantrel::Rect{r.left(), r.top(), r.right(), r.bottom()}, ClientWidth(),
                           ClientHeight()))
                emit AutoScaleChangedByPointer();
            update();
        }
    }
    event->accept();
}

void CGraph::mouseDoubleClickEvent(QMouseEvent* event) {
    int x = 0, y = 0;
    if (event->button() == Qt::LeftButton && ClientPoint(event, x, y)) ResetZoomByPointer();
    event->accept();
}

void CGraph::wheelEvent(QWheelEvent* event) {
    const QPoint at = event->position().toPoint() - QPoint(kBorder, kBorder);
    const int delta = event->angleDelta().y();
    if (delta != 0 && ZoomAt(at.x(), at.y(), std::pow(kWheelZoom, static_cast<double>(delta) / kWheelNotch),
                             ClientWidth(), ClientHeight()))
        emit AutoScaleChangedByPointer();
    event->accept();
}

void CGraph::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    m_bCursorInPlot = false;
    emit PointerLeft();
}

void CGraph::ResetZoomByPointer() {
    ResetZoom();
    emit AutoScaleChangedByPointer();
}

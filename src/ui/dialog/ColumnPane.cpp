#include "ui/dialog/ColumnPane.h"

#include <QApplication>
#include <QGroupBox>
#include <QScrollBar>
#include <QStyle>

#include "core/dialog/ColumnLayout.h"
#include "ui/platform/PlatformServices.h"

namespace {

vantrel::Rect ToRect(const QRect& r) {
    return vantrel::Rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}
QRect ToQRect(const vantrel::Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

}  // namespace

CColumnPane::CColumnPane(QWidget* window, const std::vector<QWidget*>& controls,
                         const std::vector<QWidget*>& growing)
    : QScrollArea(window), m_pContent(new QWidget(viewport())), m_controls(controls) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::NoFocus);  // the controls are the tab stops, not the pane
    // Named for the layout log: the part on show, and the whole column, which a scroll moves.
    SetLayoutName(this, "Column");
    SetLayoutName(m_pContent, "ColumnContent");

    QRect bounds;
    for (QWidget* control : m_controls) {
        m_places.push_back(control->geometry());
        bounds |= control->geometry();
    }
    // The column starts at the window's left edge; under its last control it keeps the margin it
    // has above its first.
    m_natural = QRect(0, 0, bounds.right() + 1, bounds.bottom() + 1 + bounds.top());
    m_pContent->resize(m_natural.size());
    // Reparenting within the window (the content is in it already) keeps the tab order; a frame goes
    // underneath again, so that a click inside it reaches the control there.
    for (QWidget* control : m_controls) {
        control->setParent(m_pContent);
        control->show();
    }
    for (QWidget* control : m_controls)
        if (qobject_cast<QGroupBox*>(control) != nullptr) control->lower();
    for (QWidget* box : growing) {
        for (std::size_t i = 0; i < m_controls.size(); ++i)
            if (m_controls[i] == box) m_growing.push_back(i);
    }
    setWidget(m_pContent);
    // The window's own background, as before the column had a pane.
    m_pContent->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);

    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FollowFocus(now); });
}

int CColumnPane::WidthFor(int height) const {
    const int bar =
        height < m_natural.height() ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) : 0;
    return m_natural.width() + bar;
}

void CColumnPane::Place(int height) {
    setGeometry(0, 0, WidthFor(height), height);
    std::vector<vantrel::Rect> natural;
    for (const QRect& place : m_places) natural.push_back(ToRect(place));
    const std::vector<vantrel::Rect> placed =
        vantrel::StretchColumn(natural, m_growing, height - m_natural.height());
    for (std::size_t i = 0; i < m_controls.size(); ++i) m_controls[i]->setGeometry(ToQRect(placed[i]));
    m_pContent->resize(m_natural.width(), std::max(m_natural.height(), height));
}

void CColumnPane::FollowFocus(QWidget* now) {
    if (now != nullptr && m_pContent->isAncestorOf(now))
        ensureWidgetVisible(now, 0, m_places.empty() ? 0 : m_places.front().top());
}

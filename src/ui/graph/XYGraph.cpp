#include "ui/graph/XYGraph.h"

#include <QCoreApplication>

#include "ui/platform/Messages.h"

CXYGraph::CXYGraph(QWidget* parent) : CGraph(parent) {}

CXYGraph::~CXYGraph() = default;

bool CXYGraph::event(QEvent* event) {
    if (AsPrivateMessage(event, WM_DOUBLEEDIT_KILLFOCUS) != nullptr ||
        AsPrivateMessage(event, WM_DOUBLEEDIT_ENTER) != nullptr) {
        OnDoubleEditKillFocus();
        return true;
    }
    return CGraph::event(event);
}

void CXYGraph::OnDoubleEditKillFocus() {
    // A refusal's message box and its focus move make boxes lose the focus again; those losses are
    // the exchange's own doing and must not start another exchange (and another message).
    if (m_bInLimitExchange) return;
    // A loss read after the window closed (its OK click moved the focus) has nobody to show a
    // refusal to.
    if (!isVisible()) return;
    m_bInLimitExchange = true;
    ShowRefusal(OnLimitBoxKillFocus(CurrentBoxTexts()));
    QCoreApplication::removePostedEvents(this, WM_DOUBLEEDIT_KILLFOCUS);
    m_bInLimitExchange = false;
}

/*
 * Each of the graph's reports rebuilds one of two strings, the pointer text or the picked-point
 * text, and Show joins them into the label, so a new pointer position never erases the picked
 * point. Leaving the graph clears only the pointer part, and ClearPoint clears only the point
 * part.
 */
#include "ui/graph/GraphReadout.h"

#include "core/plot/Readout.h"
#include "core/text/Strings.h"
#include "ui/graph/Graph.h"

namespace {
constexpr const char* kSeparator = "      ";
}

CGraphReadout::CGraphReadout(CGraph* graph, QWidget* parent) : QLabel(parent), m_pGraph(graph) {
    setObjectName(QStringLiteral("GraphReadout"));
    setToolTip(QString::fromUtf8(strings::kTipReadout));
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    graph->m_bTrackCursor = true;
    connect(graph, &CGraph::CursorPos, this, [this](float, float) { OnCursorPos(); });
    connect(graph, &CGraph::PointPicked, this, &CGraphReadout::OnPointPicked);
    connect(graph, &CGraph::PointerLeft, this, [this] {
        m_strPointer.clear();
        Show();
    });
}

CGraphReadout::~CGraphReadout() = default;

void CGraphReadout::ClearPoint() {
    m_strPoint.clear();
    Show();
}

void CGraphReadout::OnCursorPos() {
    // m_pGraph is a QPointer, so it reads null once the graph has been destroyed.
    if (!m_pGraph) return;
    const CGraph& g = *m_pGraph;
    if (g.m_bCursorInPlot) {
        const vantrel::Rect d = g.Layout(g.ClientWidth(), g.ClientHeight()).data;
        // Data units per screen pixel on each axis are passed along with the position: limits 0 to
        // 10 across a 200-pixel data rectangle give 0.05. An empty rectangle gives 0 rather than a
        // division by zero.
        const double xPerPixel = d.Width() > 0 ? (g.m_dXMax - g.m_dXMin) / d.Width() : 0.0;
        const double yPerPixel = d.Height() > 0 ? (g.m_dYMax - g.m_dYMin) / d.Height() : 0.0;
        m_strPointer = vantrel::PointerReadout(g.m_dCursorX, g.m_dCursorY, xPerPixel, yPerPixel);
    } else {
        m_strPointer.clear();
    }
    Show();
}

void CGraphReadout::OnPointPicked(int point, int) {
    if (!m_pGraph) return;
    m_strPoint = vantrel::PointReadout(*m_pGraph, point);
    Show();
}

void CGraphReadout::Show() {
    std::string text = m_strPointer;
    // The separator appears only when both parts are present; with no pointer text, the point text
    // stands alone.
    if (!m_strPoint.empty()) text += (text.empty() ? "" : kSeparator) + m_strPoint;
    setText(QString::fromStdString(text));
}

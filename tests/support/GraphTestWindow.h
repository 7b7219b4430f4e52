// A window holding a graph between two ordinary edit boxes, "before" and "after", in that tab
// order, so that the focus can come into the graph and leave it either way.
#pragma once

#include <QLineEdit>
#include <memory>

#include "ScriptedPlatform.h"
#include "WindowTestSupport.h"
#include "ui/graph/SelectableXYGraph.h"

class GraphTestWindow : public ::testing::Test {
  protected:
    // A graph of 302 x 302 pixels: a client area of 300 x 300 inside its border.
    static constexpr int kGraphLeft = 40, kGraphTop = 40, kGraphSize = 302;

    void SetUp() override {
        m_window.resize(420, 400);
        m_before = new QLineEdit(&m_window);
        m_before->setObjectName(QStringLiteral("before"));
        m_before->setGeometry(5, 5, 60, 20);
        m_graph = new CSelectableXYGraph(&m_window);
        m_graph->setGeometry(kGraphLeft, kGraphTop, kGraphSize, kGraphSize);
        m_after = new QLineEdit(&m_window);
        m_after->setObjectName(QStringLiteral("after"));
        m_after->setGeometry(5, 370, 60, 20);
        ASSERT_TRUE(ShowActive(&m_window));
        Settle();
        m_window.messages.clear();
    }

    // Focus on a control without any message being left behind.
    void FocusOn(QWidget* widget) {
        widget->setFocus(Qt::OtherFocusReason);
        Settle();
        m_window.messages.clear();
        m_platform.messages.clear();
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(m_window.windowHandle(), key, modifiers);
        Settle();
    }

    vantrel::AxisLimits Limits() const { return m_graph->Limits(); }

    CScriptedPlatform m_platform;
    CMessageRecorder m_window;
    QLineEdit* m_before = nullptr;
    CSelectableXYGraph* m_graph = nullptr;
    QLineEdit* m_after = nullptr;
};

// Helpers for the window tests: a parent that records the private messages it receives, and the
// activation a focus test needs before it starts (offscreen windows are not active by themselves).
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <string>
#include <vector>

#include "ui/platform/Messages.h"

struct RecordedMessage {
    int message;
    WPARAM wParam;
    LPARAM lParam;
    std::string focus;  // objectName of the focus widget when the message arrived
};

// A top-level window that keeps every private message sent or posted to it.
class CMessageRecorder : public QWidget {
  public:
    std::vector<RecordedMessage> messages;
    // For WM_GRAPH_CURSORPOS: the floats behind the two addresses, read during the call.
    std::vector<std::pair<float, float>> cursorPositions;

    std::vector<int> Numbers() const {
        std::vector<int> numbers;
        for (const RecordedMessage& m : messages) numbers.push_back(m.message);
        return numbers;
    }

  protected:
    bool event(QEvent* event) override {
        const int type = static_cast<int>(event->type());
        if (type > WM_USER && type <= WM_USER + 16) {
            if (auto* message = dynamic_cast<CPrivateMessage*>(event)) {
                QWidget* focus = QApplication::focusWidget();
                messages.push_back({type, message->wParam, message->lParam,
                                    focus != nullptr ? focus->objectName().toStdString() : std::string()});
                if (type == WM_GRAPH_CURSORPOS)
                    cursorPositions.emplace_back(*reinterpret_cast<const float*>(message->wParam),
                                                 *reinterpret_cast<const float*>(message->lParam));
                return true;
            }
        }
        return QWidget::event(event);
    }
};

// Shows the window and waits until it is exposed and active; false when it never became active.
inline bool ShowActive(QWidget* window) {
    window->show();
    if (!QTest::qWaitForWindowExposed(window)) return false;
    QApplication::setActiveWindow(window);
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// Runs everything posted so far (and what that posts in turn).
inline void Settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

inline std::string FocusName() {
    QWidget* focus = QApplication::focusWidget();
    return focus != nullptr ? focus->objectName().toStdString() : std::string("<none>");
}

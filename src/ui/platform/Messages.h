// Private window messages as custom QEvent types carrying wParam and lParam.
// "Posted" messages are queued (handled after the current event); "sent" ones are delivered at once.
#pragma once

#include <QEvent>

#include "ui/platform/PlatformTypes.h"

class QObject;

inline constexpr int WM_USER = 0x400;
inline constexpr int WM_DOUBLEEDIT_KILLFOCUS = WM_USER + 1;  // 1025
inline constexpr int WM_DOUBLEEDIT_TAB = WM_USER + 2;        // 1026: wParam Shift held, lParam id
inline constexpr int WM_DOUBLEEDIT_ENTER = WM_USER + 3;      // 1027: lParam id
inline constexpr int WM_GRAPH_POINTPICKED = WM_USER + 4;     // 1028
inline constexpr int WM_GRAPH_CURSORPOS = WM_USER + 5;       // 1029
inline constexpr int WM_GRAPH_LBUTTONDOWN = WM_USER + 7;     // 1031

class CPrivateMessage : public QEvent {
  public:
    CPrivateMessage(int message, WPARAM wParam, LPARAM lParam);

    int Message() const { return static_cast<int>(type()); }

    WPARAM wParam;
    LPARAM lParam;
    LRESULT lResult = 0;  // what a receiver of a sent message answers
};

// Queues the message for target; ownership of the event passes to Qt.
void PostMessage(QObject* target, int message, WPARAM wParam = 0, LPARAM lParam = 0);

// Delivers the message to target now and returns the receiver's lResult (0 when nobody answered).
LRESULT SendMessage(QObject* target, int message, WPARAM wParam = 0, LPARAM lParam = 0);

// The private message in event, if it is one with that number; null otherwise.
const CPrivateMessage* AsPrivateMessage(const QEvent* event, int message);

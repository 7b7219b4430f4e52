/*
 * Wraps private window messages as QEvents whose type is the message number, queued with postEvent
 * or delivered at once with sendEvent.
 */
#include "ui/platform/Messages.h"

#include <QCoreApplication>

CPrivateMessage::CPrivateMessage(int message, WPARAM wParam_, LPARAM lParam_)
    : QEvent(static_cast<QEvent::Type>(message)), wParam(wParam_), lParam(lParam_) {}

void PostMessage(QObject* target, int message, WPARAM wParam, LPARAM lParam) {
    QCoreApplication::postEvent(target, new CPrivateMessage(message, wParam, lParam));
}

LRESULT SendMessage(QObject* target, int message, WPARAM wParam, LPARAM lParam) {
    CPrivateMessage event(message, wParam, lParam);
    QCoreApplication::sendEvent(target, &event);
    // The receiver writes lResult into the stack event during sendEvent, so it is read only
    // afterwards.
    return event.lResult;
}

const CPrivateMessage* AsPrivateMessage(const QEvent* event, int message) {
    if (event == nullptr || static_cast<int>(event->type()) != message) return nullptr;
    return dynamic_cast<const CPrivateMessage*>(event);
}

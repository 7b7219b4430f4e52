// What a mouse click at the centre of each control reaches: the window system delivers a click to
// the topmost widget under the pointer, so a frame or label lying above a control takes its clicks.
#pragma once

#include <QApplication>
#include <QGroupBox>
#include <QWidget>
#include <string>
#include <vector>

// The visible, enabled controls of window (frames aside) whose centre, as the screen has it, lies
// under some other widget; each as "name (class) covered by name (class)".
inline std::vector<std::string> ControlsCoveredAtCentre(const QWidget* window) {
    const auto describe = [](const QWidget* w) {
        if (w == nullptr) return std::string("nothing");
        const QString name = w->objectName().isEmpty() ? QStringLiteral("<unnamed>") : w->objectName();
        return name.toStdString() + " (" + w->metaObject()->className() + ")";
    };
    std::vector<std::string> covered;
    for (const QWidget* control : window->findChildren<QWidget*>()) {
        if (!control->isVisible() || !control->isEnabled() || control->isWindow()) continue;
        if (qobject_cast<const QGroupBox*>(control) != nullptr) continue;  // a frame, not a control
        const QPoint centre = control->mapToGlobal(control->rect().center());
        const QWidget* hit = QApplication::widgetAt(centre);
        if (hit == control || (hit != nullptr && control->isAncestorOf(hit))) continue;
        covered.push_back(describe(control) + " covered by " + describe(hit));
    }
    return covered;
}

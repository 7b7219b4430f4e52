#include "ui/platform/LayoutLog.h"

#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A control is a widget named by its id (a number) or the graph; the inner parts of a control and
// the labels nobody refers to have no such name.
bool IsControl(const QWidget* widget) {
    const QString name = widget->objectName();
    if (name == QLatin1String("GraphWnd")) return true;
    bool number = false;
    name.toInt(&number);
    return number;
}

}  // namespace

bool LayoutLogRequested() {
    const char* value = std::getenv("VANTREL_LOG_LAYOUT");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

std::string LayoutLines(const QWidget* window) {
    std::string lines;
    for (const QWidget* control : window->findChildren<QWidget*>()) {
        if (!IsControl(control) || !control->isVisible()) continue;
        const QPoint at = control->mapToGlobal(QPoint(0, 0));
        char line[256];
        std::snprintf(line, sizeof line, "layout %s %s %d %d %d %d\n", qPrintable(control->objectName()),
                      control->metaObject()->className(), at.x(), at.y(), control->width(),
                      control->height());
        lines += line;
    }
    return lines;
}

void LogLayout(const QWidget* window) {
    if (!LayoutLogRequested()) return;
    // The header keeps windows whose ids overlap (OK and Cancel, say) apart for the reader.
    const std::string lines =
        std::string("window ") + window->metaObject()->className() + "\n" + LayoutLines(window);
    std::fputs(lines.c_str(), stderr);
    std::fflush(stderr);
}

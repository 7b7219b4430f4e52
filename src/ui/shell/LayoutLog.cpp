#include "ui/shell/LayoutLog.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ui/platform/PlatformServices.h"

namespace {

// The name a control goes by in the log: its id (a number), "GraphWnd" for the graph, or the
// layout name it was given (SetLayoutName); empty for the inner parts of a control and the labels
// nobody refers to.
QString ControlName(const QWidget* widget) {
    const QVariant given = widget->property(kLayoutNameProperty);
    if (given.isValid()) return given.toString();
    const QString name = widget->objectName();
    if (name == QLatin1String("GraphWnd")) return name;
    bool number = false;
    name.toInt(&number);
    return number ? name : QString();
}

bool IsControl(const QWidget* widget) { return !ControlName(widget).isEmpty(); }

// Set on a window while its lines are due; a property dies with the window, a list of pointers
// would not.
constexpr char kPending[] = "vantrelLayoutPending";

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
        std::snprintf(line, sizeof line, "layout %s %s %d %d %d %d\n", qPrintable(ControlName(control)),
                      control->metaObject()->className(), at.x(), at.y(), control->width(),
                      control->height());
        lines += line;
    }
    return lines;
}

CLayoutLog::CLayoutLog(Sink sink, QObject* parent) : QObject(parent), m_sink(std::move(sink)) {}

bool CLayoutLog::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::Resize || type == QEvent::Move) && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow()) {
            if (type != QEvent::Move) Schedule(widget);
        } else if (type != QEvent::Show && IsControl(widget) && widget->window()->isVisible()) {
            Schedule(widget->window());
        }
    }
    return QObject::eventFilter(watched, event);
}

void CLayoutLog::Schedule(QWidget* window) {
    if (window->property(kPending).toBool()) return;
    window->setProperty(kPending, true);
    // After the window's own handlers have placed its controls (a resize moves the graph, the
    // graph its limit boxes); never for a window gone by then.
    QTimer::singleShot(0, window, [this, window] {
        window->setProperty(kPending, false);
        if (window->isVisible()) Write(window);
    });
}

void CLayoutLog::Write(QWidget* window) {
    const std::string lines = LayoutLines(window);
    if (lines.empty()) return;
    // The header keeps windows whose ids overlap (OK and Cancel, say) apart for the reader.
    m_sink(std::string("window ") + window->metaObject()->className() + "\n" + lines);
}

void InstallLayoutLogIfRequested(QApplication& app) {
    if (!LayoutLogRequested()) return;
    app.installEventFilter(new CLayoutLog(
        [](const std::string& lines) {
            std::fputs(lines.c_str(), stderr);
            std::fflush(stderr);
        },
        &app));
}

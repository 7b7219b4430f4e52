// Prints where the main window's controls are, as JSON, so the end-to-end test can click them on the
// real program: the same dialog built by the same code on the same display and fonts. Control names
// are their ids ("1004"), the graph is "GraphWnd"; rectangles are x, y, width, height in the window.
#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <cstdio>

#include "ui/dialog/VantrelDlg.h"
#include "ui/platform/Locale.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    FixNumericLocale();
    CVantrelDlg dialog;
    dialog.Create();
    dialog.show();
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 500) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    std::printf("{\"window\": [%d, %d], \"controls\": {", dialog.width(), dialog.height());
    const char* separator = "";
    for (const QWidget* child : dialog.findChildren<QWidget*>()) {
        if (child->objectName().isEmpty() || !child->isVisibleTo(&dialog)) continue;
        const QPoint at = child->mapTo(&dialog, QPoint(0, 0));
        std::printf("%s\n  \"%s\": [%d, %d, %d, %d]", separator, qPrintable(child->objectName()), at.x(),
                    at.y(), child->width(), child->height());
        separator = ",";
    }
    std::printf("\n}}\n");
    return 0;
}

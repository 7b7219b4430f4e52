// Where the controls are on the screen, for whoever drives the real program from outside (the
// end-to-end tests click each control at its centre). With VANTREL_LOG_LAYOUT=1 in the environment
// the program watches its windows: once a window is shown or resized, or one of its controls moved
// or resized while it is on the screen, it writes one line per visible control to standard error,
// the lines of one window together after a line that names its class:
//     window CLASS
//     layout ID CLASS X Y W H
// ID is the control id (the graph: "GraphWnd"; a widget without an id, the name SetLayoutName gave
// it), CLASS the class name of its meta-object, and the rectangle is in screen coordinates. The
// windows themselves know nothing of it.
#pragma once

#include <QObject>
#include <functional>
#include <string>

class QApplication;
class QWidget;

bool LayoutLogRequested();
// The lines for the controls of window (each ended by a newline), whether or not the log is asked for.
std::string LayoutLines(const QWidget* window);

// Watches every window of the application it is installed on (as an event filter) and hands each
// changed window's block of lines to its sink once the events of the change have been handled: a
// window changed several times in one turn of the event loop is written once. Windows without
// controls (message boxes, menus, pop-up lists) are left out.
class CLayoutLog : public QObject {
  public:
    using Sink = std::function<void(const std::string&)>;
    explicit CLayoutLog(Sink sink, QObject* parent = nullptr);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Schedule(QWidget* window);
    void Write(QWidget* window);

    Sink m_sink;
};

// Installs the log, writing to standard error, on app when VANTREL_LOG_LAYOUT=1.
void InstallLayoutLogIfRequested(QApplication& app);

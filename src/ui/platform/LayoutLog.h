// Where the controls are on the screen, for whoever drives the real program from outside (the
// end-to-end tests click each control at its centre). With VANTREL_LOG_LAYOUT=1 in the environment,
// every dialog, once shown (the main window also after every resize), writes one line per visible
// control to standard error, the lines of one window together after a line that names its class:
//     window CLASS
//     layout ID CLASS X Y W H
// ID is the control id (the graph: "GraphWnd"), CLASS the class name of its meta-object, and the
// rectangle is in screen coordinates.
#pragma once

#include <string>

class QWidget;

bool LayoutLogRequested();
// The lines for the controls of window (each ended by a newline), whether or not the log is asked for.
std::string LayoutLines(const QWidget* window);
// Writes LayoutLines(window) to standard error when the log is asked for.
void LogLayout(const QWidget* window);

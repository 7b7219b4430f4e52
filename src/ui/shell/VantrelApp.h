// The application object: starts Qt, shows the main window modally, ends when it ends.
#pragma once

#include <QApplication>
#include <optional>
#include <string>

class CVantrelApp : public QApplication {
  public:
    // Dies with one clear sentence and status 1, instead of Qt's abort, when no display can be opened.
    CVantrelApp(int& argc, char** argv);

    // Shows the main window with the settings kept from the last run (the defaults with
    // defaultSettings), loading file as if it had been dropped there; keeps the settings for the
    // next run when the window ends, and returns the exit status: 0 however the window was closed.
    int InitInstance(const std::optional<std::string>& file, bool defaultSettings = false);
};

// The whole program: command line first (no display needed for it), then the window.
int VantrelMain(int argc, char** argv);

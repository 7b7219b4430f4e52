// The application object: starts Qt, shows the main window modally, ends when it ends.
#pragma once

#include <QApplication>
#include <optional>
#include <string>

class CVantrelApp : public QApplication {
public:
    CVantrelApp(int& argc, char** argv);

    // Shows the main window (loading file first when given) and returns the exit status.
    int InitInstance(const std::optional<std::string>& file);
};

// gtest main for the window tests: one application object for the whole program, on Qt's offscreen
// platform unless another is asked for, with no desktop theme (its file dialogs could block) and no
// scaling (a grab at another scale changes its size). The settings folder is a scratch one of the
// run's own, so no test reads or writes the user's settings.
#include <gtest/gtest.h>
#include <QDir>

#include <cstdlib>
#include <string>

#include "ui/shell/VantrelApp.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("QT_QPA_PLATFORMTHEME", "", 1);
    ::setenv("QT_SCALE_FACTOR", "1", 1);
    std::string config = QDir::tempPath().toStdString() + "/vantrel-gui-config-XXXXXX";
    if (::mkdtemp(config.data()) == nullptr) return 1;
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    // The program's own application object, so the tests run with its start-up (numbers read the C way).
    CVantrelApp app(argc, argv);
    const int status = RUN_ALL_TESTS();
    QDir(QString::fromStdString(config)).removeRecursively();
    return status;
}

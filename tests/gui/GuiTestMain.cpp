// gtest main for the window tests: one QApplication for the whole program, numbers read the C way.
#include <QApplication>
#include <gtest/gtest.h>

#include "platform/Locale.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Test discovery runs the program outside ctest's environment: offscreen unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    FixNumericLocale();
    return RUN_ALL_TESTS();
}

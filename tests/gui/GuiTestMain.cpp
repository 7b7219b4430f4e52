// gtest main for the window tests: one QApplication for the whole program, numbers read the C way.
#include <QApplication>
#include <gtest/gtest.h>

#include "platform/Locale.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    FixNumericLocale();
    return RUN_ALL_TESTS();
}

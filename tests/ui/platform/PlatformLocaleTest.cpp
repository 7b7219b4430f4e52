// Run under a decimal-comma locale (ctest sets LC_ALL=de_DE.UTF-8): the application object takes the
// environment's locale, and the program must still read and write numbers with a decimal point.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QTemporaryDir>

#include <clocale>
#include <cstdio>
#include <fstream>
#include <string>

#include "support/ScriptedPlatform.h"
#include "ui/dialog/VantrelDlg.h"
#include "ui/dialog/VantrelDlgTemplate.h"

namespace {

TEST(DecimalCommaLocale, TheEnvironmentsLocaleIsInEffectButNumbersStayC) {
    // The check reads LC_MONETARY rather than LC_NUMERIC because only the numeric category is
    // expected to stay "C" while the others follow the environment; a failure here means the de_DE
    // locale is missing, not that the program is wrong.
    const std::string monetary = std::setlocale(LC_MONETARY, nullptr);
    ASSERT_EQ(monetary.rfind("de_DE", 0), 0u)
        << "the test needs de_DE.UTF-8 (scripts/install-deps.sh makes it); got " << monetary;
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    double value = 0;
    // Both directions go through the C library, which LC_NUMERIC governs: under a comma locale
    // sscanf would stop at the point and snprintf would write a comma.
    ASSERT_EQ(std::sscanf("1.5", "%lf", &value), 1);
    EXPECT_EQ(value, 1.5);
    char text[32];
    std::snprintf(text, sizeof text, "%lf", 1.5);
    EXPECT_STREQ(text, "1.500000");
}

TEST(DecimalCommaLocale, LoadAndCopyTextKeepDecimalPoints) {
    CScriptedPlatform platform;
    QTemporaryDir dir;
    const std::string path = dir.filePath("points.txt").toStdString();
    std::ofstream(path) << "1.5 2.25\n3.5 4.75\n";
    CVantrelDlg dlg;
    dlg.Create();
    ASSERT_TRUE(dlg.LoadDataFile(path));
    dlg.GetDlgItem(IDC_COPYTEXT)->setFocus();
    qobject_cast<QAbstractButton*>(dlg.GetDlgItem(IDC_COPYTEXT))->click();
    // Six decimals, a tab between columns and LF line ends; a comma anywhere would mean the locale
    // leaked into writing.
    EXPECT_EQ(platform.clipboardTextOut,
              std::optional<std::string>("1.500000\t2.250000\n3.500000\t4.750000\n"));
    EXPECT_TRUE(platform.messages.empty());
}

}  // namespace

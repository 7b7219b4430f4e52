// Every window, as a mouse user meets it: a click aimed at the centre of any visible, enabled
// control reaches that control (or a part of it), never a frame or a neighbour lying above it.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QTest>
#include <functional>
#include <memory>

#include "support/MouseReach.h"
#include "support/ScriptedPlatform.h"
#include "support/WindowTestSupport.h"
#include "ui/colour/ChooseColour.h"
#include "ui/dialog/VantrelDlg.h"
#include "ui/dialog/VantrelDlgTemplate.h"
#include "ui/shell/AboutDlg.h"
#include "ui/shell/HelpWindow.h"

namespace {

struct WindowCase {
    const char* name;
    // Makes the window, shown; the test owns it.
    std::function<std::unique_ptr<QWidget>()> make;
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

template <class Dialog>
std::unique_ptr<QWidget> Created() {
    auto dialog = std::make_unique<Dialog>();
    dialog->Create();
    return dialog;
}

std::unique_ptr<QWidget> MainWindowInMode(int radioId) {
    auto dialog = std::make_unique<CVantrelDlg>();
    dialog->Create();
    // The other mode enables the boxes the start disables (results) and disables Half-window.
    qobject_cast<QAbstractButton*>(dialog->GetDlgItem(radioId))->click();
    return dialog;
}

const WindowCase kWindows[] = {
    {"main window, Smooth", [] { return MainWindowInMode(IDC_SMOOTH); }},
    {"main window, Polynomial", [] { return MainWindowInMode(IDC_POLYNOMIAL); }},
    {"colour chooser", Created<CChooseColour>},
    {"About box", Created<CAboutDlg>},
    {"help window", [] { return std::unique_ptr<QWidget>(std::make_unique<CHelpWindow>()); }},
};

class ReachByMouseTest : public ::testing::TestWithParam<WindowCase> {};

TEST_P(ReachByMouseTest, EveryControlTakesTheClickAtItsCentre) {
    CScriptedPlatform platform;
    std::unique_ptr<QWidget> window = GetParam().make();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    Settle();
    EXPECT_EQ(ControlsCoveredAtCentre(window.get()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Windows, ReachByMouseTest, ::testing::ValuesIn(kWindows));

}  // namespace

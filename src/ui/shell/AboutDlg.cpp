#include "ui/shell/AboutDlg.h"

#include <QLabel>
#include <QPixmap>

#include "core/text/Strings.h"
#include "ui/platform/PlatformTypes.h"
#include "ui/shell/Artwork.h"

namespace {

using K = ControlKind;

// 201 x 108: the picture top left, the texts to its right, a note on scripting, OK bottom right.
const DialogTemplate kAbout{IDD_ABOUTBOX,
                            strings::kAboutCaption,
                            201,
                            108,
                            8,
                            0,
                            {
                                {IDC_ABOUT_PICTURE, K::Label, "", 0, 7, 7, 64, 59},
                                {IDC_ABOUT_NAME, K::Label, strings::kProgramName, 0, 76, 8, 118, 8},
                                {IDC_STATIC, K::Label, strings::kAboutMaker[0], 0, 76, 20, 118, 8},
                                {IDC_STATIC, K::Label, strings::kAboutMaker[1], 0, 76, 29, 118, 8},
                                {IDC_STATIC, K::Label, strings::kAboutMaker[2], 0, 76, 38, 118, 8},
                                {IDC_STATIC, K::Label, strings::kAboutMaker[3], 0, 76, 47, 118, 8},
                                {IDC_ABOUT_VERSION, K::Label, strings::kVersionLine, 0, 76, 59, 118, 8},
                                {IDC_STATIC, K::Label, strings::kAboutAutomation, 0, 7, 72, 187, 10},
                                {IDOK, K::DefPushButton, "OK", kTabStop, 144, 87, 50, 14},
                            }};

}  // namespace

const DialogTemplate& AboutDialogTemplate() { return kAbout; }

CAboutDlg::CAboutDlg(QWidget* parent) : CDialogEx(kAbout, parent) {}

QWidget* CAboutDlg::CreateControl(const DialogItem& item, QWidget* parent) {
    if (item.id == IDC_ABOUT_NAME) {
        // The template font is set on every control afterwards, so the weight goes in a style sheet.
        auto* label = new QLabel(QString::fromUtf8(item.text), parent);
        label->setStyleSheet(QStringLiteral("font-weight: bold"));
        return label;
    }
    if (item.id == IDC_ABOUT_PICTURE) {
        auto* label = new QLabel(parent);
        label->setScaledContents(true);  // the picture is square, and so is its frame in dialog units
        label->setPixmap(AboutPicture());
        return label;
    }
    return nullptr;
}

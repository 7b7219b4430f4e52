// Dialog templates as data: controls with their ids, kinds, texts, styles and rectangles in dialog
// units. Dialog units follow the dialog font: x units are a quarter of its average character width,
// y units an eighth of its height.
#pragma once

#include <functional>
#include <vector>

#include <QFont>
#include <QRect>

class QWidget;

enum class ControlKind {
    DefPushButton,
    PushButton,
    OwnerDrawButton,  // created by the dialog's factory (a swatch); a plain button otherwise
    GroupBox,
    Label,
    Edit,
    MultiLineEdit,
    CheckBox,
    RadioButton,
};

// Control styles beyond what the kind implies.
enum ControlStyle : unsigned {
    kStyleNone = 0,
    kTabStop = 1u << 0,
    kGroup = 1u << 1,  // a radio button with this starts a new group
    kDisabled = 1u << 2,
    kReadOnly = 1u << 3,
    kVScroll = 1u << 4,
    kWordWrap = 1u << 5,  // a multi-line edit breaks a line too long for it instead of scrolling sideways
};

struct DialogItem {
    int id;  // IDC_STATIC (-1) for labels and frames nobody refers to
    ControlKind kind;
    const char* text;
    unsigned style;
    int x, y, cx, cy;  // dialog units
    const char* toolTip = nullptr;
};

// Window styles of the dialog itself.
enum DialogStyle : unsigned {
    kDialogResizable = 1u << 0,
    kDialogMinMaxBoxes = 1u << 1,
};

struct DialogTemplate {
    int id;
    const char* caption;
    int cx, cy;  // client size, dialog units
    int fontPoints;
    unsigned style;
    std::vector<DialogItem> items;  // template order, which is the tab order
};

// The dialog font: the desktop's default sans font at the template's size.
QFont DialogFont(int points);
// Average character width and height of font, the base of dialog units.
QSize DialogBaseUnits(const QFont& font);
QRect DialogUnitsToPixels(const QFont& font, const QRect& units);

// Makes a control of its own kind for an item, or returns null for the standard one.
using ControlFactory = std::function<QWidget*(const DialogItem& item, QWidget* parent)>;

// Sets dialog's caption, font, flags and size and creates its controls in template order, each named
// by its id. Edit boxes take no drops (the dialog gets dropped files). Returns the controls in order.
std::vector<QWidget*> CreateDialogControls(QWidget* dialog, const DialogTemplate& tmpl,
                                           const ControlFactory& factory = {});

// Everything modal or system-wide the windows ask of the desktop: message boxes, file dialogs, the
// clipboard and the system colour dialog. One replaceable interface, so tests script the answers.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/platform/PlatformTypes.h"

class QColor;
class QDialog;
class QImage;
class QMimeData;
class QWidget;

enum class MessageIcon { None, Warning };

struct FileDialogOptions {
    std::string title;
    // As the dialog lists them, "Name (*.a *.b)"; the first is chosen at the start.
    std::vector<std::string> filters;
    // The folder to start in, or a file in it: the name proposed.
    std::string start;
};

struct FileDialogAnswer {
    FileDialogAnswer(std::string chosen, int chosenFilter = 0)
        : path(std::move(chosen)), filter(chosenFilter) {}

    std::string path;  // in the local 8-bit file-name encoding
    int filter = 0;    // index of the filter chosen last
};

// What reading text from the clipboard gave.
enum class ClipboardRead {
    Text,           // text delivered (possibly empty)
    NoText,         // nothing textual on the clipboard: go on with empty text, no message
    CannotAttach,   // no clipboard to read
    GetDataFailed,  // text offered but not delivered (conversion failed or timed out)
    Unrecognised,   // only a form of text that cannot be read as 8-bit text
};

struct ClipboardText {
    ClipboardRead status = ClipboardRead::NoText;
    std::string text;  // 8-bit text, set when status is Text
};

class IPlatform {
  public:
    virtual ~IPlatform() = default;

    // Modal box titled "Vantrel" with one OK button.
    virtual void MessageBox(QWidget* parent, const std::string& text, MessageIcon icon) = 0;
    // Modal question titled "Vantrel" with Yes and No, No the default (Enter) and Esc's answer;
    // true for Yes.
    virtual bool AskYesNo(QWidget* parent, const std::string& text) = 0;
    // The file chosen, or nothing when cancelled.
    virtual std::optional<FileDialogAnswer> GetOpenFileName(QWidget* parent,
                                                            const FileDialogOptions& options) = 0;
    // Asks before overwriting; while a filter with an extension is chosen, a name typed without
    // one gets it.
    virtual std::optional<FileDialogAnswer> GetSaveFileName(QWidget* parent,
                                                            const FileDialogOptions& options) = 0;
    virtual ClipboardText GetClipboardText() = 0;
    // False when the clipboard could not be opened; it is then left as it was.
    virtual bool SetClipboardText(const std::string& text) = 0;
    virtual bool SetClipboardImage(const QImage& image) = 0;
    // The system colour dialog, opened at initial; nothing when cancelled.
    virtual std::optional<COLORREF> ChooseSystemColour(QWidget* parent, COLORREF initial) = 0;
    // One of the program's own modal dialogs, made and filled by its caller (the column chooser):
    // QDialog::Accepted or QDialog::Rejected, as exec() answers.
    virtual int RunModal(QDialog& dialog) = 0;
};

// A Qt colour as the windows store it.
COLORREF ColourFromQt(const QColor& colour);

// The platform in use: the real desktop unless a test has put its own in place.
IPlatform& Platform();
// Puts platform in place (null: the real one again) and returns the one it replaces.
IPlatform* SetPlatform(IPlatform* platform);

// Shows text through Platform() (parent: the active window). With VANTREL_LOG_MESSAGES set in the
// environment the text also goes to standard error. Returns IDOK.
int AfxMessageBox(const std::string& text, MessageIcon icon = MessageIcon::None);
// Asks text through Platform() as AfxMessageBox shows it (logged the same way); true for Yes.
bool AfxQuestion(const std::string& text);
// How many message boxes (questions included) have been shown so far; lets a caller tell whether a
// step showed one.
unsigned MessageBoxCount();

// Drops the mouse press now being delivered and its release: a message raised while the focus moved
// on that press must not be followed by the click it interrupted.
void SwallowCurrentClick();

// The name the layout log (ui/shell/LayoutLog.h) gives a widget that has no control id to go by:
// the main window's column pane, the name box and the filter list of a file dialog.
inline constexpr char kLayoutNameProperty[] = "vantrelLayoutName";
void SetLayoutName(QWidget* widget, const char* name);

// The first dropped path as a local file name, or nothing when the drop holds no local file.
std::optional<std::string> FirstDroppedPath(const QMimeData* data);

// Runs action once window is first on the screen (its frame, where a window manager gives it one,
// known by then); a second call with the same once-name does nothing. Call it when the window is shown.
void WhenFirstExposed(QWidget* window, const char* once, std::function<void()> action);

// Asks for the keyboard for window once it is first on the screen: without a window manager (a
// bare X server) nobody else gives it, and before the window is mapped the request would be lost.
// Call it when the window is shown.
void ActivateWhenExposed(QWidget* window);

// Busy cursor for the lifetime of the object.
class CWaitCursor {
  public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

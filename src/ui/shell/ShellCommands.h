// The application's own commands on the main window: "&Help" (and F1) opens the help window, the
// window's context menu carries "&About Vantrel..." (there is no system menu to extend on Linux),
// and the window gets the application icon.
#pragma once

class CDialog;
class QMenu;
class QPoint;

// Creates dialog's controls if need be, then wires the commands above.
void AttachShellCommands(CDialog& dialog);

// The context menu that AttachShellCommands shows; exposed so tests can find its items.
QMenu* MakeShellContextMenu(CDialog& dialog);

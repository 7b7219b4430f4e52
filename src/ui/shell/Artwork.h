// The program's own artwork, built into the program: the application icon (resource 128) in every
// size drawn, and the About picture (resource 129).
#pragma once

#include <QIcon>
#include <QPixmap>

QIcon AppIcon();
QPixmap AboutPicture();

/*
 * Loads the built-in application icon in seven square sizes, and the About picture, from Qt
 * resource paths.
 */
#include "ui/shell/Artwork.h"

#include <QString>

QIcon AppIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/vantrel/icons/vantrel-%1.png").arg(size), QSize(size, size));
    return icon;
}

QPixmap AboutPicture() { return QPixmap(QStringLiteral(":/vantrel/about.png")); }

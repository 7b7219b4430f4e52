/*
 * A push button that paints its whole face through the swatch-face engine. Each paint draws into
 * an off-screen canvas sized to the button, with state bits taken from the button, then copies
 * that image onto the widget. The frame colours come from the palette once, at construction.
 */
#include "ui/colour/ClrButton.h"

#include <QPainter>

#include "ui/platform/PlatformServices.h"

CClrButton::CClrButton(QWidget* parent) : QPushButton(parent), SwatchFace(PaletteColours(palette())) {
    // Enter belongs to the dialog, not to a swatch that happens to have the focus.
    setAutoDefault(false);
    // The face covers every pixel: repaint without erasing.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CClrButton::~CClrButton() = default;

// Only the Active colour group is read, so the frame looks the same when the window loses focus.
vantrel::SystemColours CClrButton::PaletteColours(const QPalette& palette) {
    vantrel::SystemColours sys;
    sys.btnText = ColourFromQt(palette.color(QPalette::Active, QPalette::ButtonText));
    sys.btnFace = ColourFromQt(palette.color(QPalette::Active, QPalette::Button));
    sys.btnHighlight = ColourFromQt(palette.color(QPalette::Active, QPalette::Light));
    sys.light3d = ColourFromQt(palette.color(QPalette::Active, QPalette::Midlight));
    sys.btnShadow = ColourFromQt(palette.color(QPalette::Active, QPalette::Dark));
    sys.darkShadow3d = ColourFromQt(palette.color(QPalette::Active, QPalette::Shadow));
    return sys;
}

unsigned CClrButton::DrawState() const {
    unsigned state = 0;
    if (isDown()) state |= vantrel::ODS_SELECTED;
    if (hasFocus()) state |= vantrel::ODS_FOCUS;
    if (isDefault()) state |= vantrel::ODS_DEFAULT;
    return state;
}

void CClrButton::paintEvent(QPaintEvent*) {
    vantrel::Canvas canvas(width(), height());
    DrawItem(canvas, vantrel::Rect{0, 0, width(), height()}, DrawState());
    // The stride counts pixels, so it is multiplied by 4 bytes per line. QImage wraps the canvas
    // memory without copying, which holds because both live until drawImage returns.
    const QImage image(reinterpret_cast<const uchar*>(canvas.Bits()), canvas.Width(), canvas.Height(),
                       canvas.Stride() * 4, QImage::Format_RGB32);
    QPainter(this).drawImage(0, 0, image);
}

// Schedules a repaint rather than painting now, so several colour changes give one paint.
void CClrButton::RepaintFace() { update(); }

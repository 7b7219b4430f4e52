// Canvas: the raster surface every graph and swatch pixel is drawn on.
//
// A window never draws on its own: it paints into a Canvas of its client size and blits the
// pixels. So the pixels tests check are the pixels the screen shows.
//
// Pixel format: one std::uint32_t per pixel, 0xFFRRGGBB (alpha byte always 0xFF), rows top to
// bottom, Stride() pixels per row (== Width()). This is the layout of QImage::Format_RGB32 on
// every platform, so a Qt window can wrap the pixels without copying:
//     QImage img(reinterpret_cast<const uchar*>(canvas.Bits()), canvas.Width(), canvas.Height(),
//                canvas.Width() * 4, QImage::Format_RGB32);
// Colours in the drawing calls are COLORREF values (0x00BBGGRR, red in the low byte), as the
// series and swatch fields store them; PixelFromColour/ColourFromPixel convert.
//
// Drawing rules (the classic desktop ones the graph relies on):
//  - MoveTo/LineTo keep a current position; LineTo draws from it to the new point, leaving out
//    the end pixel, then makes the new point current.
//  - Lines are rasterised with the midpoint rule on the major axis: for the i-th pixel along the
//    major axis the minor coordinate is the one nearest to the exact line, a tie (exactly half
//    way) going to the numerically lower coordinate. Lines are clipped arithmetically before
//    rasterising, so any int coordinates cost no more than a stroke across the image.
//  - Pens are one pixel wide: solid, or dotted (PenStyle::Dot: one pixel on, one off, the
//    first pixel of each line on; the pattern counts from the line's start, not the clip).
//  - Rectangles are half-open: left/top included, right/bottom excluded.
//  - Ellipse(box) draws the midpoint outline of the ellipse inscribed in the half-open box,
//    so a box (x - s, y - s, x + s, y + s) outlines a circle 2s pixels across (s = 0: nothing;
//    s = 1: the 2 x 2 box). The outline is symmetric about both centre lines, and a circle also
//    about its diagonals; a midpoint exactly on the curve takes the diagonal step.
//  - DrawFocusRect inverts (XOR 0xFFFFFF) every other pixel of the rectangle's one-pixel
//    outline, the top-left corner included; drawing it twice restores the pixels.
//  - Every drawing call (lines, pixels, ellipse, fills, focus rect) is limited to the clip
//    rectangle (initially the whole image) and to the image.
//  - SetRecorder(&ops) also keeps every drawing call as a CanvasOp (image coordinates, with the
//    clip it was drawn under), so that a vector picture can repeat the same drawing.
//  - SetOrigin(dx, dy) shifts all later coordinates (clip included) by (dx, dy), like a
//    viewport origin; the picture of the whole window uses it to draw the client at (1, 1).
#pragma once

#include "core/plot/ColourRef.h"

#include <cstdint>
#include <vector>

namespace vantrel {

// Canvas pixel (0xFFRRGGBB) from a COLORREF and back.
constexpr std::uint32_t PixelFromColour(COLORREF c) {
    return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(c)) << 8) | static_cast<std::uint32_t>(GetBValue(c));
}
constexpr COLORREF ColourFromPixel(std::uint32_t p) {
    return RGB(static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
               static_cast<int>(p & 0xFF));
}

// Half-open rectangle, as the window system's RECT: left/top inside, right/bottom outside.
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool operator==(const Rect&) const = default;
};

enum class PenStyle { Solid, Dot };

struct Pen {
    PenStyle style = PenStyle::Solid;
    COLORREF colour = RGB(0, 0, 0);
    bool operator==(const Pen&) const = default;
};

// One drawing call as a vector picture repeats it. Line: (x0, y0) to (x1, y1), end pixel left
// out; Pixel: (x0, y0); Ellipse and Fill: the half-open box (x0, y0)-(x1, y1).
struct CanvasOp {
    enum class Kind { Line, Pixel, Ellipse, Fill } kind = Kind::Line;
    long long x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Pen pen;  // colour of pixels, ellipses and fills too
    Rect clip;
};

class Canvas {
  public:
    // A width x height image filled with `background`. Negative sizes count as 0.
    Canvas(int width, int height, COLORREF background = RGB(255, 255, 255));

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Stride() const { return m_width; }
    const std::uint32_t* Bits() const { return m_pixels.data(); }
    std::uint32_t* Bits() { return m_pixels.data(); }

    // Raw pixel (0xFFRRGGBB) and its COLORREF, in image coordinates (no origin, no clip).
    // Outside the image: 0.
    std::uint32_t RawPixel(int x, int y) const;
    COLORREF GetPixel(int x, int y) const { return ColourFromPixel(RawPixel(x, y)); }

    // Whole image in one colour; ignores origin and clip.
    void Clear(COLORREF colour);

    // Pen selection returns the previous pen so the caller can restore it.
    // The initial pen is solid black, as a fresh device context's.
    Pen SelectPen(const Pen& pen);
    const Pen& CurrentPen() const { return m_pen; }

    void SetRecorder(std::vector<CanvasOp>* ops) { m_recorder = ops; }

    void SetOrigin(int dx, int dy) {
        m_originX = dx;
        m_originY = dy;
    }

    // Clip rectangle in current coordinates (stored translated by the origin). ResetClip
    // returns to the whole image.
    void SetClipRect(const Rect& r);
    void IntersectClipRect(const Rect& r);  // narrows the current clip
    void ResetClip();
    // Back to a clip ClipRect() returned (image coordinates), within the image.
    void RestoreClip(const Rect& imageClip);
    Rect ClipRect() const;  // in image coordinates

    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void CurrentPosition(int& x, int& y) const {
        x = m_curX;
        y = m_curY;
    }

    void SetPixel(int x, int y, COLORREF colour);
    void Ellipse(const Rect& box);  // outline with the current pen's colour
    void FillRect(const Rect& r, COLORREF colour);
    void DrawFocusRect(const Rect& r);  // inverts a dotted outline; twice undoes

  private:
    void Plot(long long x, long long y, std::uint32_t pixel);  // image coordinates, clipped
    void Line(long long x0, long long y0, long long x1, long long y1);

    int m_width, m_height;
    std::vector<std::uint32_t> m_pixels;
    Pen m_pen;
    int m_curX = 0, m_curY = 0;
    int m_originX = 0, m_originY = 0;
    Rect m_clip;  // image coordinates, intersected with the image
    std::vector<CanvasOp>* m_recorder = nullptr;
    void Record(CanvasOp::Kind kind, long long x0, long long y0, long long x1, long long y1, COLORREF colour,
                PenStyle style = PenStyle::Solid) {
        if (m_recorder) m_recorder->push_back(CanvasOp{kind, x0, y0, x1, y1, Pen{style, colour}, m_clip});
    }
};

}  // namespace vantrel

#include "core/plot/Canvas.h"

#include <algorithm>

namespace vantrel {

namespace {

__extension__ typedef __int128 Wide;

// floor(a / b) and ceil(a / b) for b > 0.
Wide FloorDiv(Wide a, Wide b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
Wide CeilDiv(Wide a, Wide b) { return -FloorDiv(-a, b); }

// The integer nearest to num / den (den > 0), a tie going to the lower one.
long long NearestTieLow(Wide num, Wide den) {
    return static_cast<long long>(CeilDiv(2 * num - den, 2 * den));
}

// Boxes beyond this many pixels across are not outlined: their arithmetic would need more
// than 128 bits and no graph symbol comes near.
constexpr long long kMaxEllipseExtent = 1LL << 24;

}  // namespace

Canvas::Canvas(int width, int height, COLORREF background)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
              PixelFromColour(background)) {
    ResetClip();
}

std::uint32_t Canvas::RawPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
}

void Canvas::Clear(COLORREF colour) { std::fill(pixels_.begin(), pixels_.end(), PixelFromColour(colour)); }

Pen Canvas::SelectPen(const Pen& pen) {
    Pen previous = pen_;
    pen_ = pen;
    return previous;
}

void Canvas::SetClipRect(const Rect& r) {
    long long l = static_cast<long long>(r.left) + originX_, t = static_cast<long long>(r.top) + originY_;
    long long rr = static_cast<long long>(r.right) + originX_,
              b = static_cast<long long>(r.bottom) + originY_;
    clip_.left = static_cast<int>(std::clamp<long long>(l, 0, width_));
    clip_.top = static_cast<int>(std::clamp<long long>(t, 0, height_));
    clip_.right = static_cast<int>(std::clamp<long long>(rr, clip_.left, width_));
    clip_.bottom = static_cast<int>(std::clamp<long long>(b, clip_.top, height_));
}

void Canvas::IntersectClipRect(const Rect& r) {
    const Rect old = clip_;
    SetClipRect(r);
    clip_.left = std::max(clip_.left, old.left);
    clip_.top = std::max(clip_.top, old.top);
    clip_.right = std::max(clip_.left, std::min(clip_.right, old.right));
    clip_.bottom = std::max(clip_.top, std::min(clip_.bottom, old.bottom));
}

void Canvas::ResetClip() { clip_ = Rect{0, 0, width_, height_}; }

Rect Canvas::ClipRect() const { return clip_; }

void Canvas::Plot(long long x, long long y, std::uint32_t pixel) {
    if (x < clip_.left || x >= clip_.right || y < clip_.top || y >= clip_.bottom) return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] =
        pixel;
}

void Canvas::MoveTo(int x, int y) {
    curX_ = x;
    curY_ = y;
}

void Canvas::LineTo(int x, int y) {
    Record(CanvasOp::Kind::Line, static_cast<long long>(curX_) + originX_,
           static_cast<long long>(curY_) + originY_, static_cast<long long>(x) + originX_,
           static_cast<long long>(y) + originY_, pen_.colour, pen_.style);
    Line(static_cast<long long>(curX_) + originX_, static_cast<long long>(curY_) + originY_,
         static_cast<long long>(x) + originX_, static_cast<long long>(y) + originY_);
    curX_ = x;
    curY_ = y;
}

// Pixel i (0 <= i < n) of the stroke lies at major0 + i * sMajor on the major axis and at
// minor0 + NearestTieLow(i * dMinor, n) on the minor one. Clipping narrows the range of i
// arithmetically (the minor coordinate is monotonic in i), so the work is bounded by the
// visible part of the stroke.
void Canvas::Line(long long x0, long long y0, long long x1, long long y1) {
    if (clip_.IsEmpty()) return;
    const long long dx = x1 - x0, dy = y1 - y0;
    if (dx == 0 && dy == 0) return;
    const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    const long long major0 = xMajor ? x0 : y0, minor0 = xMajor ? y0 : x0;
    const long long dMajor = xMajor ? dx : dy, dMinor = xMajor ? dy : dx;
    const long long n = dMajor < 0 ? -dMajor : dMajor;
    const long long sMajor = dMajor < 0 ? -1 : 1;
    const long long majLo = xMajor ? clip_.left : clip_.top,
                    majHi = (xMajor ? clip_.right : clip_.bottom) - 1;
    const long long minLo = xMajor ? clip_.top : clip_.left,
                    minHi = (xMajor ? clip_.bottom : clip_.right) - 1;

    auto minorAt = [&](long long i) { return minor0 + NearestTieLow(static_cast<Wide>(i) * dMinor, n); };

    // Range of i whose major coordinate is inside the clip.
    long long iLo = 0, iHi = n - 1;
    if (sMajor > 0) {
        iLo = std::max(iLo, majLo - major0);
        iHi = std::min(iHi, majHi - major0);
    } else {
        iLo = std::max(iLo, major0 - majHi);
        iHi = std::min(iHi, major0 - majLo);
    }
    if (iLo > iHi) return;

    // First i in [lo, hi] for which pred holds, pred being false then true along i; hi + 1 if none.
    auto firstTrue = [](long long lo, long long hi, auto pred) {
        long long a = lo, b = hi + 1;
        while (a < b) {
            long long mid = a + (b - a) / 2;
            if (pred(mid))
                b = mid;
            else
                a = mid + 1;
        }
        return a;
    };
    if (dMinor >= 0) {
        iLo = firstTrue(iLo, iHi, [&](long long i) { return minorAt(i) >= minLo; });
        iHi = firstTrue(iLo, iHi, [&](long long i) { return minorAt(i) > minHi; }) - 1;
    } else {
        iLo = firstTrue(iLo, iHi, [&](long long i) { return minorAt(i) <= minHi; });
        iHi = firstTrue(iLo, iHi, [&](long long i) { return minorAt(i) < minLo; }) - 1;
    }

    const std::uint32_t pixel = PixelFromColour(pen_.colour);
    const bool dotted = pen_.style == PenStyle::Dot;
    for (long long i = iLo; i <= iHi; ++i) {
        if (dotted && (i & 1)) continue;
        long long major = major0 + i * sMajor, minor = minorAt(i);
        if (xMajor)
            Plot(major, minor, pixel);
        else
            Plot(minor, major, pixel);
    }
}

void Canvas::SetPixel(int x, int y, COLORREF colour) {
    Record(CanvasOp::Kind::Pixel, static_cast<long long>(x) + originX_, static_cast<long long>(y) + originY_,
           0, 0, colour);
    Plot(static_cast<long long>(x) + originX_, static_cast<long long>(y) + originY_, PixelFromColour(colour));
}

// Midpoint outline in doubled coordinates about the box centre, which lies on a pixel or
// between two: X = 2 * (x - centre) runs over values of the parity of A = width - 1, likewise Y.
// A midpoint exactly on the curve takes the diagonal step.
void Canvas::Ellipse(const Rect& box) {
    const long long left = static_cast<long long>(box.left) + originX_;
    const long long top = static_cast<long long>(box.top) + originY_;
    const long long w = static_cast<long long>(box.right) - box.left;
    const long long h = static_cast<long long>(box.bottom) - box.top;
    Record(CanvasOp::Kind::Ellipse, left, top, left + w, top + h, pen_.colour);
    if (w <= 0 || h <= 0 || w > kMaxEllipseExtent || h > kMaxEllipseExtent) return;
    const std::uint32_t pixel = PixelFromColour(pen_.colour);
    if (w == 1 || h == 1) {  // degenerate: the box itself is the outline
        for (long long y = top; y < top + h; ++y)
            for (long long x = left; x < left + w; ++x) Plot(x, y, pixel);
        return;
    }
    const Wide A = w - 1, B = h - 1;
    auto F = [&](Wide X, Wide Y) { return B * B * X * X + A * A * Y * Y - A * A * B * B; };
    auto plot4 = [&](Wide X, Wide Y) {
        const long long xr = left + static_cast<long long>((A + X) / 2),
                        xl = left + static_cast<long long>((A - X) / 2);
        const long long yt = top + static_cast<long long>((B - Y) / 2),
                        yb = top + static_cast<long long>((B + Y) / 2);
        Plot(xr, yt, pixel);
        Plot(xl, yt, pixel);
        Plot(xr, yb, pixel);
        Plot(xl, yb, pixel);
    };
    // From the top, stepping X while the slope is gentle; then the same from the side with the
    // axes exchanged, so that a circle comes out symmetric under transposition too. Each arc
    // starts with its extreme pixel, so even a very narrow box reaches all four sides.
    Wide tX = A % 2, tY = B;
    plot4(tX, tY);
    for (Wide X = tX, Y = tY;;) {
        if (F(X + 2, Y - 1) >= 0) Y -= 2;
        X += 2;
        if (Y < 0 || X > A || B * B * X > A * A * Y) break;
        plot4(X, Y);
        tX = X, tY = Y;
    }
    Wide sX = A, sY = B % 2;
    plot4(sX, sY);
    for (Wide Y = sY, X = sX;;) {
        if (F(X - 1, Y + 2) >= 0) X -= 2;
        Y += 2;
        if (X < 0 || Y > B || A * A * Y > B * B * X) break;
        plot4(X, Y);
        sX = X, sY = Y;
    }
    // On a long thin ellipse the two arcs may stop short of each other: join their ends.
    while (sX - tX > 2 || tY - sY > 2) {
        if (sX - tX > 2) tX += 2;
        if (tY - sY > 2) tY -= 2;
        plot4(tX, tY);
    }
}

void Canvas::FillRect(const Rect& r, COLORREF colour) {
    Record(CanvasOp::Kind::Fill, static_cast<long long>(r.left) + originX_,
           static_cast<long long>(r.top) + originY_, static_cast<long long>(r.right) + originX_,
           static_cast<long long>(r.bottom) + originY_, colour);
    const long long l = std::max<long long>(static_cast<long long>(r.left) + originX_, clip_.left);
    const long long t = std::max<long long>(static_cast<long long>(r.top) + originY_, clip_.top);
    const long long rr = std::min<long long>(static_cast<long long>(r.right) + originX_, clip_.right);
    const long long b = std::min<long long>(static_cast<long long>(r.bottom) + originY_, clip_.bottom);
    const std::uint32_t pixel = PixelFromColour(colour);
    for (long long y = t; y < b; ++y)
        for (long long x = l; x < rr; ++x) Plot(x, y, pixel);
}

// Every other pixel of the outline, starting with the top-left corner, inverted.
void Canvas::DrawFocusRect(const Rect& r) {
    const long long l = static_cast<long long>(r.left) + originX_,
                    t = static_cast<long long>(r.top) + originY_;
    const long long rr = static_cast<long long>(r.right) + originX_ - 1,
                    b = static_cast<long long>(r.bottom) + originY_ - 1;
    if (rr < l || b < t) return;
    auto invert = [&](long long x, long long y) {
        if (((x - l) + (y - t)) % 2 != 0) return;
        if (x < clip_.left || x >= clip_.right || y < clip_.top || y >= clip_.bottom) return;
        std::uint32_t& p = pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                                   static_cast<std::size_t>(x)];
        p ^= 0x00FFFFFFu;
    };
    // Only the visible part of the outline is walked.
    const long long xa = std::max<long long>(l, clip_.left), xb = std::min<long long>(rr, clip_.right - 1);
    const long long ya = std::max<long long>(t + 1, clip_.top),
                    yb = std::min<long long>(b - 1, clip_.bottom - 1);
    for (long long x = xa; x <= xb; ++x) {
        invert(x, t);
        if (b != t) invert(x, b);
    }
    for (long long y = ya; y <= yb; ++y) {
        invert(l, y);
        if (rr != l) invert(rr, y);
    }
}

}  // namespace vantrel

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
    : m_width(std::max(width, 0)),
      m_height(std::max(height, 0)),
      m_pixels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height),
               PixelFromColour(background)) {
    ResetClip();
}

std::uint32_t Canvas::RawPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    return m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                    static_cast<std::size_t>(x)];
}

void Canvas::Clear(COLORREF colour) { std::fill(m_pixels.begin(), m_pixels.end(), PixelFromColour(colour)); }

Pen Canvas::SelectPen(const Pen& pen) {
    Pen previous = m_pen;
    m_pen = pen;
    return previous;
}

void Canvas::SetClipRect(const Rect& r) {
    long long l = static_cast<long long>(r.left) + m_originX, t = static_cast<long long>(r.top) + m_originY;
    long long rr = static_cast<long long>(r.right) + m_originX,
              b = static_cast<long long>(r.bottom) + m_originY;
    m_clip.left = static_cast<int>(std::clamp<long long>(l, 0, m_width));
    m_clip.top = static_cast<int>(std::clamp<long long>(t, 0, m_height));
    m_clip.right = static_cast<int>(std::clamp<long long>(rr, m_clip.left, m_width));
    m_clip.bottom = static_cast<int>(std::clamp<long long>(b, m_clip.top, m_height));
}

void Canvas::IntersectClipRect(const Rect& r) {
    const Rect old = m_clip;
    SetClipRect(r);
    m_clip.left = std::max(m_clip.left, old.left);
    m_clip.top = std::max(m_clip.top, old.top);
    m_clip.right = std::max(m_clip.left, std::min(m_clip.right, old.right));
    m_clip.bottom = std::max(m_clip.top, std::min(m_clip.bottom, old.bottom));
}

void Canvas::RestoreClip(const Rect& r) {
    m_clip = Rect{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, m_width),
                  std::min(r.bottom, m_height)};
}

void Canvas::ResetClip() { m_clip = Rect{0, 0, m_width, m_height}; }

Rect Canvas::ClipRect() const { return m_clip; }

void Canvas::Plot(long long x, long long y, std::uint32_t pixel) {
    if (x < m_clip.left || x >= m_clip.right || y < m_clip.top || y >= m_clip.bottom) return;
    m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)] =
        pixel;
}

void Canvas::MoveTo(int x, int y) {
    m_curX = x;
    m_curY = y;
}

void Canvas::LineTo(int x, int y) {
    Record(CanvasOp::Kind::Line, static_cast<long long>(m_curX) + m_originX,
           static_cast<long long>(m_curY) + m_originY, static_cast<long long>(x) + m_originX,
           static_cast<long long>(y) + m_originY, m_pen.colour, m_pen.style);
    Line(static_cast<long long>(m_curX) + m_originX, static_cast<long long>(m_curY) + m_originY,
         static_cast<long long>(x) + m_originX, static_cast<long long>(y) + m_originY);
    m_curX = x;
    m_curY = y;
}

// Pixel i (0 <= i < n) of the stroke lies at major0 + i * sMajor on the major axis and at
// minor0 + NearestTieLow(i * dMinor, n) on the minor one. Clipping narrows the range of i
// arithmetically (the minor coordinate is monotonic in i), so the work is bounded by the
// visible part of the stroke.
void Canvas::Line(long long x0, long long y0, long long x1, long long y1) {
    if (m_clip.IsEmpty()) return;
    const long long dx = x1 - x0, dy = y1 - y0;
    if (dx == 0 && dy == 0) return;
    const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    const long long major0 = xMajor ? x0 : y0, minor0 = xMajor ? y0 : x0;
    const long long dMajor = xMajor ? dx : dy, dMinor = xMajor ? dy : dx;
    const long long n = dMajor < 0 ? -dMajor : dMajor;
    const long long sMajor = dMajor < 0 ? -1 : 1;
    const long long majLo = xMajor ? m_clip.left : m_clip.top,
                    majHi = (xMajor ? m_clip.right : m_clip.bottom) - 1;
    const long long minLo = xMajor ? m_clip.top : m_clip.left,
                    minHi = (xMajor ? m_clip.bottom : m_clip.right) - 1;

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

    const std::uint32_t pixel = PixelFromColour(m_pen.colour);
    const bool dotted = m_pen.style == PenStyle::Dot;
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
    Record(CanvasOp::Kind::Pixel, static_cast<long long>(x) + m_originX,
           static_cast<long long>(y) + m_originY, 0, 0, colour);
    Plot(static_cast<long long>(x) + m_originX, static_cast<long long>(y) + m_originY,
         PixelFromColour(colour));
}

// Midpoint outline in doubled coordinates about the box centre, which lies on a pixel or
// between two: X = 2 * (x - centre) runs over values of the parity of A = width - 1, likewise Y.
// A midpoint exactly on the curve takes the diagonal step.
void Canvas::Ellipse(const Rect& box) {
    const long long left = static_cast<long long>(box.left) + m_originX;
    const long long top = static_cast<long long>(box.top) + m_originY;
    const long long w = static_cast<long long>(box.right) - box.left;
    const long long h = static_cast<long long>(box.bottom) - box.top;
    Record(CanvasOp::Kind::Ellipse, left, top, left + w, top + h, m_pen.colour);
    if (w <= 0 || h <= 0 || w > kMaxEllipseExtent || h > kMaxEllipseExtent) return;
    const std::uint32_t pixel = PixelFromColour(m_pen.colour);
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
    Record(CanvasOp::Kind::Fill, static_cast<long long>(r.left) + m_originX,
           static_cast<long long>(r.top) + m_originY, static_cast<long long>(r.right) + m_originX,
           static_cast<long long>(r.bottom) + m_originY, colour);
    const long long l = std::max<long long>(static_cast<long long>(r.left) + m_originX, m_clip.left);
    const long long t = std::max<long long>(static_cast<long long>(r.top) + m_originY, m_clip.top);
    const long long rr = std::min<long long>(static_cast<long long>(r.right) + m_originX, m_clip.right);
    const long long b = std::min<long long>(static_cast<long long>(r.bottom) + m_originY, m_clip.bottom);
    const std::uint32_t pixel = PixelFromColour(colour);
    for (long long y = t; y < b; ++y)
        for (long long x = l; x < rr; ++x) Plot(x, y, pixel);
}

// Every other pixel of the outline, starting with the top-left corner, inverted.
void Canvas::DrawFocusRect(const Rect& r) {
    const long long l = static_cast<long long>(r.left) + m_originX,
                    t = static_cast<long long>(r.top) + m_originY;
    const long long rr = static_cast<long long>(r.right) + m_originX - 1,
                    b = static_cast<long long>(r.bottom) + m_originY - 1;
    if (rr < l || b < t) return;
    auto invert = [&](long long x, long long y) {
        if (((x - l) + (y - t)) % 2 != 0) return;
        if (x < m_clip.left || x >= m_clip.right || y < m_clip.top || y >= m_clip.bottom) return;
        std::uint32_t& p = m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                                    static_cast<std::size_t>(x)];
        p ^= 0x00FFFFFFu;
    };
    // Only the visible part of the outline is walked.
    const long long xa = std::max<long long>(l, m_clip.left), xb = std::min<long long>(rr, m_clip.right - 1);
    const long long ya = std::max<long long>(t + 1, m_clip.top),
                    yb = std::min<long long>(b - 1, m_clip.bottom - 1);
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

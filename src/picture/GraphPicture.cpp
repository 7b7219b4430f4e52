#include "picture/GraphPicture.h"

#include "core/plot/GraphCore.h"
#include "core/plot/PictureFormat.h"
#include "core/text/Strings.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <QSvgGenerator>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

namespace {

constexpr int kTextMargin = 1;   // the edit boxes keep a pixel free left and right of the text
constexpr int kWideText = 4096;  // room given to a line of text on the side it grows to
constexpr int kScreenDpi = 96;   // a picture's pixels are a screen's

// The boxes are multi-line and word-wrapping with room for one line: a number too wide for
// the box breaks and only its first line shows.
QString FirstVisibleLine(const QString& text, const QFontMetrics& fm, int width) {
    QString line = text.section(QLatin1Char('\n'), 0, 0);
    line.remove(QLatin1Char('\r'));
    int n = static_cast<int>(line.size());
    while (n > 1 && fm.horizontalAdvance(line.left(n)) > width) --n;
    return line.left(n);
}

// The text without the characters no XML document may hold (control characters other than tab,
// line feed and carriage return; U+FFFE and U+FFFF; a surrogate without its pair), so that an
// SVG always parses; the PNG shows the same text.
QString DrawableText(const std::string& text) {
    const QString decoded = QString::fromStdString(text);
    QString kept;
    kept.reserve(decoded.size());
    for (qsizetype i = 0; i < decoded.size(); ++i) {
        const QChar c = decoded[i];
        if (c.isHighSurrogate() && i + 1 < decoded.size() && decoded[i + 1].isLowSurrogate()) {
            kept.append(c);
            kept.append(decoded[++i]);
            continue;
        }
        const char16_t u = c.unicode();
        const bool allowed = (u >= 0x20 || u == u'\t' || u == u'\n' || u == u'\r') && !c.isSurrogate() &&
                             u != 0xFFFE && u != 0xFFFF;
        if (allowed) kept.append(c);
    }
    return kept;
}

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// The axis numbers, markers and titles, shifted by (dx, dy).
void DrawGraphTexts(QPainter& painter, const GraphGeometry& g, int dx, int dy) {
    painter.setFont(GraphFont());
    painter.setPen(Qt::black);
    const int lineHeight = GraphTextMetrics().lineHeight;
    for (const GraphText& t : g.texts) {
        QRect r(t.x + dx, t.y + dy, kWideText, lineHeight);
        Qt::Alignment align = Qt::AlignLeft;
        if (t.align == TextAlign::Right) {
            r.moveRight(t.x + dx - 1);
            align = Qt::AlignRight;
        } else if (t.align == TextAlign::Centre) {
            r.moveLeft(t.x + dx - kWideText / 2);
            align = Qt::AlignHCenter;
        }
        painter.drawText(r, align | Qt::AlignTop | Qt::TextSingleLine, DrawableText(t.text));
    }
}

// The four boxes (white, right-aligned first line of their text) of a client at (dx, dy).
void DrawLimitBoxes(QPainter& painter, const GraphGeometry& g, const LimitTexts& texts, const QRect& client,
                    int dx, int dy) {
    const QFont font = GraphFont();
    painter.setFont(font);
    const QFontMetrics fm(font);
    for (int id = kIdYMax; id <= kIdXMax; ++id) {
        const Rect& r = g.Box(id);
        const QRect box = QRect(r.left + dx, r.top + dy, r.Width(), r.Height()).intersected(client);
        if (box.isEmpty()) continue;
        painter.setClipRect(box);
        painter.fillRect(box, Qt::white);
        painter.setPen(Qt::black);
        const QRect textArea = box.adjusted(kTextMargin, 0, -kTextMargin, 0);
        const QString text = FirstVisibleLine(DrawableText(texts[LimitTextIndex(id)]), fm, textArea.width());
        painter.drawText(textArea, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, text);
    }
    painter.setClipping(false);
}

// A stroke from pixel centre to pixel centre, cut to the clip rectangle's pixel centres
// (Liang-Barsky); false when nothing of it is inside.
bool ClipStroke(const CanvasOp& op, QLineF& line) {
    double x0 = op.x0 + 0.5, y0 = op.y0 + 0.5, x1 = op.x1 + 0.5, y1 = op.y1 + 0.5;
    const double left = op.clip.left + 0.5, right = op.clip.right - 0.5;
    const double top = op.clip.top + 0.5, bottom = op.clip.bottom - 0.5;
    if (right < left || bottom < top) return false;
    double t0 = 0.0, t1 = 1.0;
    const double dx = x1 - x0, dy = y1 - y0;
    const double p[] = {-dx, dx, -dy, dy}, q[] = {x0 - left, right - x0, y0 - top, bottom - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    line = QLineF(x0 + t0 * dx, y0 + t0 * dy, x0 + t1 * dx, y0 + t1 * dy);
    return true;
}

bool InClip(const CanvasOp& op, long long x, long long y) {
    return x >= op.clip.left && x < op.clip.right && y >= op.clip.top && y < op.clip.bottom;
}

// The pixels a stroke along a row or column covers on the canvas, as one rectangle (solid) or
// every other pixel from its start (dotted), within its clip: smooth drawing keeps the frame,
// ticks, grid and the vertical runs of a curve exactly as sharp as the canvas draws them.
void FillStraightStroke(QPainter& painter, const CanvasOp& op, const QColor& colour) {
    const bool across = op.y0 == op.y1;
    const long long from = across ? op.x0 : op.y0, to = across ? op.x1 : op.y1;
    const long long step = to > from ? 1 : -1;
    const bool dotted = op.pen.style == PenStyle::Dot;
    long long runStart = 0, runEnd = -1;  // a run of solid pixels not yet filled
    const auto flush = [&] {
        if (runEnd < runStart) return;
        const QRectF r = across ? QRectF(static_cast<double>(runStart), static_cast<double>(op.y0),
                                         static_cast<double>(runEnd - runStart + 1), 1.0)
                                : QRectF(static_cast<double>(op.x0), static_cast<double>(runStart), 1.0,
                                         static_cast<double>(runEnd - runStart + 1));
        painter.fillRect(r, colour);
        runEnd = runStart - 1;
    };
    // Only the pixels inside the clip: the stroke is cut to it first.
    long long lo = std::min(from, to - step), hi = std::max(from, to - step);
    const long long clipLo = across ? op.clip.left : op.clip.top,
                    clipHi = across ? op.clip.right - 1 : op.clip.bottom - 1;
    const long long fixed = across ? op.y0 : op.x0;
    const long long fixedLo = across ? op.clip.top : op.clip.left,
                    fixedHi = across ? op.clip.bottom - 1 : op.clip.right - 1;
    if (from == to || fixed < fixedLo || fixed > fixedHi) return;
    lo = std::max(lo, clipLo);
    hi = std::min(hi, clipHi);
    if (lo > hi) return;
    if (!dotted) {
        runStart = lo;
        runEnd = hi;
        flush();
        return;
    }
    for (long long p = lo; p <= hi; ++p) {
        if ((p - from) % 2 != 0) continue;  // the pattern counts from the stroke's start
        runStart = p;
        runEnd = p;
        flush();
    }
}

// The canvas' drawing calls as vector drawing. Smooth: diagonal lines and the circles are drawn
// antialiased (each within its clip), strokes along a row or column pixel for pixel as the canvas
// draws them. Otherwise (SVG, PDF) every call is a vector element.
void ReplayOps(QPainter& painter, const std::vector<CanvasOp>& ops, bool smooth) {
    painter.setRenderHint(QPainter::Antialiasing, smooth);
    Rect clip{-1, -1, -1, -1};
    const auto clipTo = [&](const Rect& r) {
        if (!smooth || r == clip) return;
        clip = r;
        painter.setClipRect(QRect(r.left, r.top, r.Width(), r.Height()));
    };
    for (const CanvasOp& op : ops) {
        const QColor colour = ToQColor(op.pen.colour);
        switch (op.kind) {
            case CanvasOp::Kind::Line: {
                if (smooth && (op.x0 == op.x1 || op.y0 == op.y1)) {
                    painter.setClipping(false);
                    clip = Rect{-1, -1, -1, -1};
                    FillStraightStroke(painter, op, colour);
                    break;
                }
                QLineF line;
                if (!ClipStroke(op, line)) break;
                clipTo(op.clip);
                QPen pen(colour, 1.0);
                pen.setCosmetic(true);
                if (smooth) pen.setCapStyle(Qt::FlatCap);
                if (op.pen.style == PenStyle::Dot) pen.setDashPattern({1.0, 1.0});
                painter.setPen(pen);
                painter.drawLine(line);
                break;
            }
            case CanvasOp::Kind::Pixel:
                if (InClip(op, op.x0, op.y0))
                    painter.fillRect(QRectF(static_cast<double>(op.x0), static_cast<double>(op.y0), 1.0, 1.0),
                                     colour);
                break;
            case CanvasOp::Kind::Ellipse: {
                if (op.x1 - op.x0 < 1 || op.y1 - op.y0 < 1) break;
                if (!InClip(op, (op.x0 + op.x1) / 2, (op.y0 + op.y1) / 2)) break;
                clipTo(op.clip);
                QPen pen(colour, 1.0);
                pen.setCosmetic(true);
                painter.setPen(pen);
                painter.setBrush(Qt::NoBrush);
                painter.drawEllipse(QRectF(op.x0 + 0.5, op.y0 + 0.5, static_cast<double>(op.x1 - op.x0 - 1),
                                           static_cast<double>(op.y1 - op.y0 - 1)));
                break;
            }
            case CanvasOp::Kind::Fill: {
                const long long l = std::max(op.x0, static_cast<long long>(op.clip.left));
                const long long t = std::max(op.y0, static_cast<long long>(op.clip.top));
                const long long r = std::min(op.x1, static_cast<long long>(op.clip.right));
                const long long b = std::min(op.y1, static_cast<long long>(op.clip.bottom));
                if (r > l && b > t)
                    painter.fillRect(QRectF(static_cast<double>(l), static_cast<double>(t),
                                            static_cast<double>(r - l), static_cast<double>(b - t)),
                                     colour);
                break;
            }
        }
    }
    painter.setClipping(false);
}

// The canvas of the whole window (border, client at (1, 1)), recording into `ops` if given.
Canvas PaintWindowCanvas(GraphCore& graph, int w, int h, std::vector<CanvasOp>* ops) {
    graph.m_textMetrics = GraphTextMetrics();
    Canvas canvas(w, h, RGB(255, 255, 255));
    canvas.SetRecorder(ops);
    const COLORREF black = RGB(0, 0, 0);
    canvas.FillRect(Rect{0, 0, w, 1}, black);
    canvas.FillRect(Rect{0, h - 1, w, h}, black);
    canvas.FillRect(Rect{0, 0, 1, h}, black);
    canvas.FillRect(Rect{w - 1, 0, w, h}, black);
    const int cx = w - 2, cy = h - 2;
    if (cx > 0 && cy > 0) {
        canvas.SetOrigin(1, 1);
        canvas.SetClipRect(Rect{0, 0, cx, cy});
        graph.Paint(canvas, cx, cy);
    }
    canvas.SetRecorder(nullptr);
    return canvas;
}

QImage ToImage(const Canvas& canvas) {
    QImage image(canvas.Width(), canvas.Height(), QImage::Format_RGB32);
    for (int y = 0; y < canvas.Height(); ++y)
        std::copy(canvas.Bits() + static_cast<std::size_t>(y) * canvas.Stride(),
                  canvas.Bits() + static_cast<std::size_t>(y + 1) * canvas.Stride(),
                  reinterpret_cast<std::uint32_t*>(image.scanLine(y)));
    return image;
}

}  // namespace

QFont GraphFont() {
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(kLimitBoxFontPixels);
    return font;
}

TextMetrics GraphTextMetrics() {
    const QFontMetrics fm(GraphFont());
    TextMetrics m;
    m.charWidth = 1;
    for (QChar c : QStringLiteral("0123456789+-.e\u00D7"))
        m.charWidth = std::max(m.charWidth, fm.horizontalAdvance(c));
    m.lineHeight = fm.height();
    return m;
}

QImage RenderGraphClient(GraphCore& graph, int cx, int cy) {
    if (cx < 1 || cy < 1) return QImage();
    graph.m_textMetrics = GraphTextMetrics();
    Canvas canvas(cx, cy, RGB(255, 255, 255));
    std::vector<CanvasOp> ops;
    if (graph.m_bAntialias) canvas.SetRecorder(&ops);
    graph.Paint(canvas, cx, cy);
    canvas.SetRecorder(nullptr);
    QImage image = ToImage(canvas);
    QPainter painter(&image);
    if (graph.m_bAntialias) {
        image.fill(Qt::white);
        ReplayOps(painter, ops, true);
    }
    DrawGraphTexts(painter, graph.m_geometry, 0, 0);
    return image;
}

QImage RenderGraphPicture(GraphCore& graph, int w, int h, const LimitTexts* boxTexts) {
    if (w < 1 || h < 1) return QImage();
    const int cx = w - 2, cy = h - 2;
    if (cx <= 0 || cy <= 0) return ToImage(PaintWindowCanvas(graph, w, h, nullptr));
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.drawImage(1, 1, RenderGraphClient(graph, cx, cy));
    const LimitTexts texts = boxTexts ? *boxTexts : graph.LimitBoxTexts();
    DrawLimitBoxes(painter, graph.m_geometry, texts, QRect(1, 1, cx, cy), 1, 1);
    painter.end();
    return image;
}

namespace {

// The vector picture (SVG, PDF) of a w x h window: the canvas' drawing calls repeated as lines,
// ellipses and fills, the text as text.
void PaintVectorPicture(QPainter& painter, GraphCore& graph, int w, int h, const LimitTexts* boxTexts) {
    std::vector<CanvasOp> ops;
    PaintWindowCanvas(graph, w, h, &ops);
    painter.fillRect(QRect(0, 0, w, h), Qt::white);
    ReplayOps(painter, ops, false);
    const int cx = w - 2, cy = h - 2;
    if (cx > 0 && cy > 0) {
        DrawGraphTexts(painter, graph.m_geometry, 1, 1);
        const LimitTexts texts = boxTexts ? *boxTexts : graph.LimitBoxTexts();
        DrawLimitBoxes(painter, graph.m_geometry, texts, QRect(1, 1, cx, cy), 1, 1);
    }
}

}  // namespace

QByteArray RenderGraphSvg(GraphCore& graph, int w, int h, const LimitTexts* boxTexts) {
    if (w < 1 || h < 1) return QByteArray();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(w, h));
    svg.setViewBox(QRect(0, 0, w, h));
    svg.setResolution(kScreenDpi);
    svg.setTitle(QStringLiteral("Vantrel graph"));
    QPainter painter(&svg);
    PaintVectorPicture(painter, graph, w, h, boxTexts);
    painter.end();
    return bytes;
}

QByteArray RenderGraphPdf(GraphCore& graph, int w, int h, const LimitTexts* boxTexts) {
    if (w < 1 || h < 1) return QByteArray();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setTitle(QStringLiteral("Vantrel graph"));
    pdf.setCreator(QStringLiteral("Vantrel"));
    pdf.setResolution(kScreenDpi);
    // One page the size the window has on a screen, without margins.
    constexpr double kPointsPerPixel = 72.0 / kScreenDpi;
    pdf.setPageSize(QPageSize(QSizeF(w * kPointsPerPixel, h * kPointsPerPixel), QPageSize::Point, QString(),
                              QPageSize::ExactMatch));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&pdf)) return QByteArray();
    painter.setWindow(QRect(0, 0, w, h));
    painter.setViewport(QRect(0, 0, pdf.width(), pdf.height()));
    PaintVectorPicture(painter, graph, w, h, boxTexts);
    if (!painter.end()) return QByteArray();
    return bytes;
}

void EnsurePictureApplication() {
    if (QCoreApplication::instance()) return;
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt adopts the user's locale for the C library; numbers printed afterwards must not change.
    const std::string locale = std::setlocale(LC_ALL, nullptr);
    static int argc = 1;
    static char name[] = "vantrel";
    static char* argv[] = {name, nullptr};
    // The platform's start-up chatter (no runtime directory and the like) is not ours to print.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(argc, argv);
    qInstallMessageHandler(previous);
    std::setlocale(LC_ALL, locale.c_str());
}

std::optional<std::string> EncodeGraphPng(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) ||
        !picture.convertToFormat(QImage::Format_RGB888).save(&buffer, "PNG"))
        return std::nullopt;
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

SaveOutcome WriteGraphPng(const QImage& picture, const std::string& path) {
    const std::optional<std::string> bytes = EncodeGraphPng(picture);
    if (!bytes) return {false, strings::kCouldntWriteFile};
    return SaveBytes(path, *bytes);
}

std::optional<std::string> EncodeGraphPicture(GraphCore& graph, int w, int h, const std::string& path,
                                              const LimitTexts* boxTexts) {
    switch (PictureFormatOf(path)) {
        case PictureFormat::Png:
            return EncodeGraphPng(RenderGraphPicture(graph, w, h, boxTexts));
        case PictureFormat::Svg:
        case PictureFormat::Pdf: {
            const QByteArray bytes = PictureFormatOf(path) == PictureFormat::Svg
                                         ? RenderGraphSvg(graph, w, h, boxTexts)
                                         : RenderGraphPdf(graph, w, h, boxTexts);
            if (bytes.isEmpty()) return std::nullopt;
            return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        }
        case PictureFormat::Unknown:
            break;
    }
    return std::nullopt;
}

SaveOutcome SaveGraphPicture(GraphCore& graph, int w, int h, const std::string& path,
                             const LimitTexts* boxTexts) {
    if (PictureFormatOf(path) == PictureFormat::Unknown)
        return SaveOutcome{false, strings::kPictureBadExtension};
    const std::optional<std::string> bytes = EncodeGraphPicture(graph, w, h, path, boxTexts);
    if (!bytes) return SaveOutcome{false, strings::kCouldntWriteFile};
    return SaveBytes(path, *bytes);
}

}  // namespace vantrel

#include "picture/GraphPicture.h"

#include "core/plot/GraphCore.h"
#include "core/text/Strings.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QString>

#include <clocale>
#include <cstdlib>
#include <memory>
#include <string>

namespace vantrel {

namespace {

constexpr int kTextMargin = 1;  // the edit boxes keep a pixel free left and right of the text

// The boxes are multi-line and word-wrapping with room for one line: a number too wide for
// the box breaks and only its first line shows.
QString FirstVisibleLine(const QString& text, const QFontMetrics& fm, int width) {
    QString line = text.section(QLatin1Char('\n'), 0, 0);
    line.remove(QLatin1Char('\r'));
    int n = static_cast<int>(line.size());
    while (n > 1 && fm.horizontalAdvance(line.left(n)) > width) --n;
    return line.left(n);
}

}  // namespace

QImage RenderGraphPicture(GraphCore& graph, int w, int h, const LimitTexts* boxTexts) {
    if (w < 1 || h < 1) return QImage();
    Canvas canvas(w, h, RGB(255, 255, 255));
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

    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        std::copy(canvas.Bits() + static_cast<std::size_t>(y) * canvas.Stride(),
                  canvas.Bits() + static_cast<std::size_t>(y + 1) * canvas.Stride(),
                  reinterpret_cast<std::uint32_t*>(image.scanLine(y)));
    if (cx <= 0 || cy <= 0) return image;

    const LimitTexts texts = boxTexts ? *boxTexts : graph.LimitBoxTexts();
    QPainter painter(&image);
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(kLimitBoxFontPixels);
    painter.setFont(font);
    const QFontMetrics fm(font);
    const QRect client(1, 1, cx, cy);
    for (int id = kIdYMax; id <= kIdXMax; ++id) {
        const Rect r = LimitBoxRect(id, cx, cy);
        const QRect box = QRect(r.left + 1, r.top + 1, r.Width(), r.Height()).intersected(client);
        if (box.isEmpty()) continue;
        painter.setClipRect(box);
        painter.fillRect(box, Qt::white);
        painter.setPen(Qt::black);
        const QRect textArea = box.adjusted(kTextMargin, 0, -kTextMargin, 0);
        const QString text =
            FirstVisibleLine(QString::fromStdString(texts[LimitTextIndex(id)]), fm, textArea.width());
        painter.drawText(textArea, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, text);
    }
    painter.end();
    return image;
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

}  // namespace vantrel

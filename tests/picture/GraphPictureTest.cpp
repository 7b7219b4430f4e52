#include "core/plot/SelectableXYGraphCore.h"
#include "core/text/Strings.h"
#include "picture/GraphPicture.h"

#include <gtest/gtest.h>

#include "core/text/Strings.h"

#include <QColor>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace vantrel {
namespace {

struct Picture : ::testing::Test {
    static void SetUpTestSuite() { EnsurePictureApplication(); }
    SelectableXYGraphCore g;
};

bool IsWhite(const QImage& img, int x, int y) { return img.pixel(x, y) == qRgb(255, 255, 255); }

int DarkPixels(const QImage& img, const QRect& r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += qGray(img.pixel(x, y)) < 128;
    return n;
}

TEST_F(Picture, BorderClientAndSeries) {
    const double x[] = {0, 5, 10}, y[] = {0, 5, 10};
    g.m_dXMin = g.m_dYMin = 0;
    g.m_dXMax = g.m_dYMax = 10;
    g.AddDataSeries(x, y, 3, RGB(0, 0, 255), 1, 3, 0);
    g.AddDataSeries(x, y, 3, RGB(255, 0, 0), 0, 3, 1);
    g.m_bAntialias = false;  // the canvas' own pixels
    const QImage img = RenderGraphPicture(g, 302, 302);
    ASSERT_EQ(img.size(), QSize(302, 302));
    for (int i = 0; i < 302; ++i) {
        EXPECT_EQ(img.pixel(i, 0), qRgb(0, 0, 0));
        EXPECT_EQ(img.pixel(i, 301), qRgb(0, 0, 0));
        EXPECT_EQ(img.pixel(0, i), qRgb(0, 0, 0));
        EXPECT_EQ(img.pixel(301, i), qRgb(0, 0, 0));
    }
    // The client is the 300 x 300 layout shifted by (1, 1): the data point (5, 5) at (181, 129).
    EXPECT_EQ(g.m_rectPlot, (Rect{70, 10, 290, 245}));
    EXPECT_EQ(img.pixel(181, 129), qRgb(255, 0, 0));    // the fit line over the data
    EXPECT_EQ(img.pixel(181, 126), qRgb(0, 0, 255));    // top of the data circle (box 178..183)
    EXPECT_EQ(img.pixel(71, 11), qRgb(128, 128, 128));  // grid corner
    EXPECT_TRUE(IsWhite(img, 150, 100));
    EXPECT_EQ(img.pixel(51, 14), qRgb(0, 0, 0));  // Y bracket, at the data's top (3 pixels in)
}

// Smooth drawing: a diagonal line and the circles take shades between their colour and the white,
// while the frame, ticks and grid keep the canvas' exact pixels. Crisp drawing has no shades.
TEST_F(Picture, SmoothLinesHaveIntermediateColoursFrameStaysSharp) {
    const double x[] = {0, 3, 10}, y[] = {0, 7, 10};
    g.m_dXMin = g.m_dYMin = -1;  // no symbol touches the frame
    g.m_dXMax = g.m_dYMax = 11;
    g.AddDataSeries(x, y, 3, RGB(0, 0, 255), 1, 4, 0);
    g.AddDataSeries(x, y, 3, RGB(255, 0, 0), 0, 3, 1);
    const auto shades = [](const QImage& img, const QRect& r) {
        int pure = 0, between = 0;
        for (int yy = r.top(); yy <= r.bottom(); ++yy)
            for (int xx = r.left(); xx <= r.right(); ++xx) {
                const QRgb p = img.pixel(xx, yy);
                if (p == qRgb(255, 0, 0) || p == qRgb(0, 0, 255))
                    ++pure;
                else if (p != qRgb(255, 255, 255) && p != qRgb(128, 128, 128) && p != qRgb(0, 0, 0))
                    ++between;
            }
        return std::pair{pure, between};
    };
    g.m_bAntialias = false;
    const QImage crisp = RenderGraphPicture(g, 302, 302);
    g.m_bAntialias = true;
    const QImage smooth = RenderGraphPicture(g, 302, 302);
    const Rect& p = g.m_rectPlot;
    const QRect inside(p.left + 2, p.top + 2, p.Width() - 3, p.Height() - 3);
    const auto [crispPure, crispBetween] = shades(crisp, inside);
    const auto [smoothPure, smoothBetween] = shades(smooth, inside);
    EXPECT_EQ(crispBetween, 0);
    EXPECT_GT(crispPure, 150);
    EXPECT_GT(smoothBetween, 150);  // the two diagonal strokes and three circles, shaded
    // A shade of the fit's red: red at full, green and blue alike and lighter.
    int reddish = 0;
    for (int yy = inside.top(); yy <= inside.bottom(); ++yy)
        for (int xx = inside.left(); xx <= inside.right(); ++xx) {
            const QRgb c = smooth.pixel(xx, yy);
            reddish += qRed(c) == 255 && qGreen(c) == qBlue(c) && qGreen(c) > 40 && qGreen(c) < 215;
        }
    EXPECT_GT(reddish, 40);
    // Outside the plot (brackets, ticks, numbers, boxes) and along the grid nothing changes.
    const QRect below(0, p.bottom + 3, 302, 302 - p.bottom - 3);
    EXPECT_EQ(smooth.copy(below), crisp.copy(below));
    for (int row : {p.top + 1, p.bottom + 1})
        for (int xx = p.left + 1; xx <= p.right; ++xx)
            ASSERT_EQ(smooth.pixel(xx, row), crisp.pixel(xx, row)) << xx;
}

QRect BoxRect(const GraphCore& g, int id) {
    const Rect& r = g.m_geometry.Box(id);
    return QRect(r.left + 1, r.top + 1, r.Width(), r.Height());
}

// The boxes are white, show their numbers right-aligned, and cover what lies beneath.
TEST_F(Picture, LimitBoxTexts) {
    g.m_bGrid = false;
    const QImage shown = RenderGraphPicture(g, 302, 302);
    const QRect yMax = BoxRect(g, kIdYMax), xMin = BoxRect(g, kIdXMin), xMax = BoxRect(g, kIdXMax);
    EXPECT_GT(DarkPixels(shown, yMax), 5);  // "10"
    EXPECT_GT(DarkPixels(shown, xMin), 3);  // "0"
    // Right-aligned: the left half of the "0" box is empty.
    EXPECT_EQ(DarkPixels(shown, xMin.adjusted(0, 0, -20, 0)), 0);
    EXPECT_GT(DarkPixels(shown, xMin.adjusted(20, 0, 0, 0)), 0);

    const LimitTexts blank{"", "", "", ""};
    const QImage empty = RenderGraphPicture(g, 302, 302, &blank);
    EXPECT_EQ(DarkPixels(empty, yMax), 0);
    EXPECT_EQ(DarkPixels(empty, xMax), 0);  // the X bracket's end under the box is covered
    EXPECT_GT(DarkPixels(shown, QRect(71, 256, 220, 1)), 200);  // bracket outside the boxes stays

    // A number typed longer than its box breaks like the box's text and shows only its first line.
    const LimitTexts longText{"1.79769313486232e+308", "0", "0", "1"};
    const QImage wide = RenderGraphPicture(g, 302, 302, &longText);
    EXPECT_GT(DarkPixels(wide, yMax), DarkPixels(shown, yMax));
    EXPECT_EQ(DarkPixels(wide, QRect(yMax.left(), yMax.bottom() + 1, yMax.width(), 3)), 0);
}

// The boxes are as wide as their "%.15g" text: nothing of a long limit is cut.
TEST_F(Picture, LongLimitsAreShownWhole) {
    g.m_dYMin = -1.23456789012345e-100;
    g.m_dYMax = 1.79769313486231e308;
    const QImage img = RenderGraphPicture(g, 602, 402);
    const QFontMetrics fm(GraphFont());
    for (int id : {kIdYMin, kIdYMax}) {
        const QString text = QString::fromStdString(g.LimitBoxTexts()[LimitTextIndex(id)]);
        EXPECT_GE(BoxRect(g, id).width(), fm.horizontalAdvance(text) + 2) << id;
        // The first character's ink is inside the box.
        EXPECT_GT(DarkPixels(img, BoxRect(g, id)), 10 * static_cast<int>(text.size()) / 2) << id;
    }
}

// Axis numbers between the boxes and the titles from the data's header.
TEST_F(Picture, TickNumbersAndTitles) {
    g.m_bGrid = false;
    const QImage plain = RenderGraphPicture(g, 302, 302);
    const GraphGeometry& geometry = g.m_geometry;
    ASSERT_FALSE(geometry.texts.empty());
    for (const GraphText& t : geometry.texts) {
        const int w = TextWidth(t.text, g.m_textMetrics);
        const int left = t.align == TextAlign::Left    ? t.x
                         : t.align == TextAlign::Right ? t.x - w
                                                       : t.x - w / 2;
        EXPECT_GT(DarkPixels(plain, QRect(left + 1, t.y + 1, w, g.m_textMetrics.lineHeight)), 3) << t.text;
    }
    g.m_titles = AxisTitles{"temperature", "resistance"};
    const QImage titled = RenderGraphPicture(g, 302, 302);
    const GraphText& y = g.m_geometry.texts[g.m_geometry.texts.size() - 2];
    ASSERT_EQ(y.text, "resistance");
    EXPECT_GT(DarkPixels(titled, QRect(y.x + 1, y.y + 1, 60, 13)), 20);
    EXPECT_EQ(DarkPixels(plain, QRect(y.x + 1, y.y + 1, 60, 13)), 0);
}

// The SVG is the same layout as vector elements: well-formed, text as text, viewBox the size.
TEST_F(Picture, SvgParsesBack) {
    const double x[] = {0, 5, 10}, y[] = {0, 5, 10};
    g.AddDataSeries(x, y, 3, RGB(0, 0, 255), 1, 3, 0);
    g.AddDataSeries(x, y, 3, RGB(255, 0, 0), 0, 3, 1);
    g.m_titles = AxisTitles{"temperature", "resistance"};
    const QByteArray svg = RenderGraphSvg(g, 402, 302);
    QXmlStreamReader xml(svg);
    QStringList texts;
    QString viewBox, width;
    int lines = 0, ellipses = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const QStringView name = xml.name();
        if (name == QLatin1String("svg")) viewBox = xml.attributes().value("viewBox").toString();
        if (name == QLatin1String("text"))
            texts << xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        lines += name == QLatin1String("polyline") || name == QLatin1String("line") ||
                 name == QLatin1String("path");
        ellipses += name == QLatin1String("ellipse") || name == QLatin1String("circle");
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(viewBox, "0 0 402 302");
    for (const char* t : {"temperature", "resistance", "5", "10", "0"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t << " in " << texts.join("|").toStdString();
    EXPECT_EQ(ellipses, 3);  // the data's circles
    EXPECT_GT(lines, 20);    // brackets, ticks, grid, the fit's strokes
    // The same picture as pixels: rendered back it matches the PNG's layout closely.
    QSvgRenderer renderer(svg);
    QImage back(402, 302, QImage::Format_RGB32);
    back.fill(Qt::white);
    QPainter painter(&back);
    renderer.render(&painter);
    painter.end();
    const QImage png = RenderGraphPicture(g, 402, 302);
    EXPECT_EQ(back.pixel(0, 0), qRgb(0, 0, 0));
    int agree = 0, dark = 0;
    for (int yy = 0; yy < 302; ++yy)
        for (int xx = 0; xx < 402; ++xx) {
            const bool a = qGray(png.pixel(xx, yy)) < 200, b = qGray(back.pixel(xx, yy)) < 200;
            dark += a;
            agree += a && b;
        }
    EXPECT_GT(agree, dark * 6 / 10);  // most ink falls on the same pixels (text differs by smoothing)
}

// Titles holding characters that XML cannot hold (from a header line of any bytes): the SVG
// leaves them out and still parses, with the rest of each title kept.
TEST_F(Picture, SvgOfTitlesWithCharactersXmlCannotHold) {
    const struct {
        const char* name;
        std::string title;
        const char* shown;
    } cases[] = {
        {"control character", "a\x01 b", "a b"},      {"escape", "\x1b[31mred", "[31mred"},
        {"NUL inside", std::string("x\0y", 3), "xy"}, {"U+FFFE", "volt\xef\xbf\xbe", "volt"},
        {"invalid UTF-8", "t\xff", "t\xef\xbf\xbd"},  {"markup", "<b>&amp;", "<b>&amp;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g.m_titles = AxisTitles{c.title, "y"};
        const QByteArray svg = RenderGraphSvg(g, 302, 202);
        QXmlStreamReader xml(svg);
        QStringList texts;
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("text"))
                texts << xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        }
        ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.shown))) << texts.join("|").toStdString();
    }
}

// Runs a command line; its exit status, or -1.
int Shell(const std::string& command) {
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

QByteArray ReadAll(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Mean grey level of each 8 x 8 block: the layout without the smoothing of lines and letters.
std::vector<int> Blocks(const QImage& img) {
    std::vector<int> blocks;
    for (int by = 0; by + 8 <= img.height(); by += 8)
        for (int bx = 0; bx + 8 <= img.width(); bx += 8) {
            int sum = 0;
            for (int y = by; y < by + 8; ++y)
                for (int x = bx; x < bx + 8; ++x) sum += qGray(img.pixel(x, y));
            blocks.push_back(sum / 64);
        }
    return blocks;
}

// The PDF is one page of the window's size that a PDF reader (pdftoppm) draws with the PNG's
// layout, and its text is text (pdftotext reads the numbers and titles back).
TEST_F(Picture, PdfDrawsThePngsLayoutWithTextAsText) {
    const double x[] = {0, 60, 120, 180, 240, 300, 360};
    const double y[] = {0.0002, 0.03, 0.75, 8.8, 57, 247, 806};
    g.m_bAutoScaleX = g.m_bAutoScaleY = true;
    g.m_bLogY = true;
    g.m_titles = AxisTitles{"temperature", "pressure"};
    g.AddDataSeries(x, y, 7, RGB(0, 0, 255), 1, 3, 0);
    g.AddDataSeries(x, y, 7, RGB(255, 0, 0), 0, 3, 1);
    const std::string dir = ::testing::TempDir() + "vantrel_pdf_" + std::to_string(::getpid());
    ASSERT_EQ(Shell("mkdir -p " + dir), 0);
    const SaveOutcome saved = SaveGraphPicture(g, 480, 320, dir + "/g.pdf");
    ASSERT_TRUE(saved.ok) << saved.message;
    EXPECT_TRUE(ReadAll(dir + "/g.pdf").startsWith("%PDF-"));

    ASSERT_EQ(Shell("pdftoppm -r 96 -png -singlefile " + dir + "/g.pdf " + dir + "/page"), 0);
    const QImage page(QString::fromStdString(dir + "/page.png"));
    ASSERT_EQ(page.size(), QSize(480, 320));
    const QImage png = RenderGraphPicture(g, 480, 320);
    const std::vector<int> a = Blocks(png), b = Blocks(page.convertToFormat(QImage::Format_RGB32));
    ASSERT_EQ(a.size(), b.size());
    int far = 0;
    for (std::size_t i = 0; i < a.size(); ++i) far += std::abs(a[i] - b[i]) > 40;
    EXPECT_LT(far, static_cast<int>(a.size()) / 50) << far << " of " << a.size() << " blocks differ";
    // The point (360, 806) in the top right: a blue circle in both.
    int px = 0, py = 0;
    ASSERT_TRUE(g.m_mapping.Map(360, 806, px, py));
    EXPECT_GT(qBlue(page.pixel(px + 1, py + 1 - 3)), 150 + qRed(page.pixel(px + 1, py + 1 - 3)) / 2);

    ASSERT_EQ(Shell("pdftotext " + dir + "/g.pdf " + dir + "/g.txt"), 0);
    const QString text = QString::fromUtf8(ReadAll(dir + "/g.txt"));
    for (const char* t : {"temperature", "pressure", "100", "200"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t << " in " << text.toStdString();
    Shell("rm -rf " + dir);
}

TEST_F(Picture, SaveByExtension) {
    const std::string dir = ::testing::TempDir();
    const SaveOutcome png = SaveGraphPicture(g, 200, 150, dir + "vantrel_save.PNG");
    EXPECT_TRUE(png.ok) << png.message;
    EXPECT_EQ(QImage(QString::fromStdString(dir + "vantrel_save.PNG"), "PNG").size(), QSize(200, 150));
    const SaveOutcome svg = SaveGraphPicture(g, 200, 150, dir + "vantrel_save.svg");
    EXPECT_TRUE(svg.ok) << svg.message;
    QFile file(QString::fromStdString(dir + "vantrel_save.svg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("<?xml"));
    const SaveOutcome bad = SaveGraphPicture(g, 200, 150, dir + "vantrel_save.gif");
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.message, strings::kPictureBadExtension);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(dir + "vantrel_save.gif")));
    const SaveOutcome nowhere = SaveGraphPicture(g, 200, 150, "/nonexistent-dir/x.svg");
    EXPECT_FALSE(nowhere.ok);
    EXPECT_FALSE(nowhere.message.empty());
    std::remove((dir + "vantrel_save.PNG").c_str());
    std::remove((dir + "vantrel_save.svg").c_str());
}

TEST_F(Picture, PngIsEightBitRgb) {
    const QImage img = RenderGraphPicture(g, 200, 150);
    const std::string path = ::testing::TempDir() + "vantrel_picture_test.png";
    ASSERT_TRUE(WriteGraphPng(img, path).ok);
    QImage back(QString::fromStdString(path));
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), QSize(200, 150));
    EXPECT_FALSE(back.hasAlphaChannel());
    EXPECT_EQ(back.depth(), 32);  // Qt reads 8-bit RGB as RGB32
    EXPECT_EQ(back.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(back.pixel(100, 1), qRgb(255, 255, 255));
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char head[26] = {};
    ASSERT_EQ(std::fread(head, 1, sizeof head, f), sizeof head);
    std::fclose(f);
    EXPECT_EQ(head[24], 8);  // bit depth
    EXPECT_EQ(head[25], 2);  // colour type: RGB
    std::remove(path.c_str());
    const SaveOutcome missing = WriteGraphPng(img, "/nonexistent-dir/x.png");
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.message, "Couldn't open file\n/nonexistent-dir/x.png: No such file or directory");
}

}  // namespace
}  // namespace vantrel

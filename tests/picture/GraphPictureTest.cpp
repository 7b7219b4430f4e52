#include "core/plot/SelectableXYGraphCore.h"
#include "core/text/Strings.h"
#include "picture/GraphPicture.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cstdio>
#include <string>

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
    EXPECT_EQ(img.pixel(51, 11), qRgb(0, 0, 0));  // Y bracket
}

// The boxes are white, show their numbers right-aligned, and cover what lies beneath.
TEST_F(Picture, LimitBoxTexts) {
    g.m_bGrid = false;
    const QImage shown = RenderGraphPicture(g, 302, 302);
    const QRect yMax(11, 11, 40, 17), xMin(61, 266, 40, 17), xMax(251, 266, 40, 17);
    EXPECT_GT(DarkPixels(shown, yMax), 5);  // "10"
    EXPECT_GT(DarkPixels(shown, xMin), 3);  // "0"
    // Right-aligned: the left half of the "0" box is empty.
    EXPECT_EQ(DarkPixels(shown, QRect(61, 266, 20, 17)), 0);
    EXPECT_GT(DarkPixels(shown, QRect(81, 266, 20, 17)), 0);

    const LimitTexts blank{"", "", "", ""};
    const QImage empty = RenderGraphPicture(g, 302, 302, &blank);
    EXPECT_EQ(DarkPixels(empty, yMax), 0);
    EXPECT_EQ(DarkPixels(empty, xMax), 0);  // the X bracket's end under the box is covered
    EXPECT_GT(DarkPixels(shown, QRect(71, 256, 220, 1)), 200);  // bracket outside the boxes stays

    // A long number breaks like the box's text and shows only its first line.
    const LimitTexts longText{"1.79769313486232e+308", "0", "0", "1"};
    const QImage wide = RenderGraphPicture(g, 302, 302, &longText);
    EXPECT_GT(DarkPixels(wide, yMax), DarkPixels(shown, yMax));
    EXPECT_EQ(DarkPixels(wide, QRect(11, 28, 40, 5)), 0);  // nothing spills below the box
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
    EXPECT_EQ(missing.message, strings::kCouldntOpenFile);
}

}  // namespace
}  // namespace vantrel

// Runs the built vantrel-fit with --plot and decodes the PNG it writes.
#include <gtest/gtest.h>

#include <QImage>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct FitRun {
    int status;
    std::string out;
};

struct PlotRun : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vantrel-plot-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // shellSetUp runs first in the same shell (limits, traps).
    FitRun Fit(const std::string& args, const std::string& shellSetUp = "") const {
        const fs::path out = dir / "stdout";
        const std::string command = shellSetUp + std::string(VANTREL_FIT_PROGRAM) + " " + args + " " +
                                    VANTREL_EXAMPLE + " > " + out.string() + " 2> " +
                                    (dir / "stderr").string();
        const int raw = std::system(command.c_str());
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        return FitRun{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text.str()};
    }
    std::string Png(const char* name) const { return (dir / name).string(); }
    std::string Errors() const {
        std::ifstream in(dir / "stderr");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

int Count(const QImage& img, QRgb colour) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == colour;
    return n;
}

// Pixels of the colour or of a shade of it over white, at least `least` of the way to it (lines
// and symbols drawn smoothly are mostly such shades).
int CountShades(const QImage& img, QRgb colour, double least = 0.4) {
    int n = 0;
    const int c[] = {qRed(colour), qGreen(colour), qBlue(colour)};
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb pixel = img.pixel(x, y);
            const int p[] = {qRed(pixel), qGreen(pixel), qBlue(pixel)};
            double t = -1.0;
            bool shade = true;
            for (int i = 0; i < 3 && shade; ++i) {
                if (c[i] == 255) {
                    shade = p[i] >= 250;
                    continue;
                }
                const double ti = (255.0 - p[i]) / (255.0 - c[i]);
                shade = t < 0.0 || std::abs(ti - t) < 0.06;
                t = ti;
            }
            n += shade && t >= least;
        }
    return n;
}

const QRgb kBlack = qRgb(0, 0, 0), kWhite = qRgb(255, 255, 255), kBlue = qRgb(0, 0, 255),
           kRed = qRgb(255, 0, 0), kGrey = qRgb(128, 128, 128);

TEST_F(PlotRun, PictureOfDataAndFitLeavesTheTextAlone) {
    const FitRun plain = Fit("");
    const FitRun plotted = Fit("--plot " + Png("fit.png"));
    EXPECT_EQ(plotted.status, plain.status);
    EXPECT_EQ(plotted.out, plain.out);
    EXPECT_FALSE(plain.out.empty());
    const QImage img(QString::fromStdString(Png("fit.png")));
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), QSize(600, 400));
    for (int x = 0; x < 600; ++x) ASSERT_TRUE(img.pixel(x, 0) == kBlack && img.pixel(x, 399) == kBlack) << x;
    for (int y = 0; y < 400; ++y) ASSERT_TRUE(img.pixel(0, y) == kBlack && img.pixel(599, y) == kBlack) << y;
    EXPECT_GT(Count(img, kWhite), 600 * 400 * 3 / 4);
    EXPECT_GT(CountShades(img, kBlue), 50);
    EXPECT_GT(CountShades(img, kRed), 300);
    EXPECT_GT(Count(img, kGrey), 500);
    // Drawn smoothly: the curve is mostly shades of red, not red itself.
    EXPECT_GT(CountShades(img, kRed) - Count(img, kRed), 150);

    // --no-antialias: the exact pixels, the same layout.
    const FitRun crisp = Fit("--no-antialias --plot " + Png("crisp.png"));
    EXPECT_EQ(crisp.status, 0);
    const QImage exact(QString::fromStdString(Png("crisp.png")));
    EXPECT_GT(Count(exact, kBlue), 50);
    EXPECT_GT(Count(exact, kRed), 300);
    EXPECT_LT(CountShades(exact, kRed, 0.05) - Count(exact, kRed), 10);  // a few under the numbers' edges
    EXPECT_NEAR(Count(exact, kGrey), Count(img, kGrey), 50);             // the grid, where no curve covers it
}

TEST_F(PlotRun, PlotOnlyDrawsTheDataAndPrintsNothing) {
    const FitRun r = Fit("--plot-only --plot " + Png("data.png") + " --size 160x120");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    const QImage img(QString::fromStdString(Png("data.png")));
    ASSERT_EQ(img.size(), QSize(160, 120));
    EXPECT_GT(CountShades(img, kBlue), 20);
    EXPECT_EQ(CountShades(img, kRed), 0);
}

TEST_F(PlotRun, StylesLimitsAndNoGrid) {
    const FitRun r = Fit("--plot " + Png("s.png") +
                         " --no-grid --limits 0,30,-10,30 --data-style 2,2,0,00FF00"
                         " --fit-style 0,3,1,FF00FF --size 300x250");
    EXPECT_EQ(r.status, 0);
    const QImage img(QString::fromStdString(Png("s.png")));
    ASSERT_EQ(img.size(), QSize(300, 250));
    // No grid in the plot (the numbers' smoothed edges may hold a grey pixel or two outside it).
    EXPECT_EQ(Count(img.copy(100, 40, 180, 120), kGrey), 0);
    EXPECT_GT(Count(img, qRgb(0, 255, 0)), 20);
    EXPECT_GT(Count(img, qRgb(255, 0, 255)), 50);
    EXPECT_EQ(Count(img, kBlue), 0);
}

// The extension chooses the picture: .svg and .pdf write a vector picture, any other is a usage error
// (status 2) before anything is read or written.
TEST_F(PlotRun, ExtensionChoosesTheFormat) {
    const FitRun svg = Fit("--plot-only --plot " + Png("g.SVG") + " --size 300x200");
    EXPECT_EQ(svg.status, 0);
    std::ifstream in(Png("g.SVG"));
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().rfind("<?xml", 0), 0u);
    EXPECT_NE(text.str().find("viewBox=\"0 0 300 200\""), std::string::npos);
    EXPECT_NE(text.str().find("<text"), std::string::npos);
    EXPECT_TRUE(QImage(QString::fromStdString(Png("g.SVG")), "PNG").isNull());
    const FitRun pdf = Fit("--plot " + Png("g.Pdf") + " --size 300x200 --log y");
    EXPECT_EQ(pdf.status, 0);
    EXPECT_NE(pdf.out, "");  // the text as well
    std::ifstream pdfIn(Png("g.Pdf"));
    std::string head(5, ' ');
    pdfIn.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");
    for (const char* name : {"g.jpg", "g", "g.png.txt", "dir.svg/g"}) {
        const FitRun bad = Fit("--plot " + Png(name));
        EXPECT_EQ(bad.status, 2) << name;
        EXPECT_EQ(bad.out, "") << name;
        EXPECT_FALSE(fs::exists(Png(name))) << name;
    }
}

// The legend names the file and the fit as run; the residual panel adds its own numbers.
TEST_F(PlotRun, LegendAndResidualPanelInTheSvg) {
    const auto texts = [&](const std::string& args) {
        const FitRun r = Fit("--plot " + Png("g.svg") + " " + args);
        EXPECT_EQ(r.status, 0) << Errors();
        std::ifstream in(Png("g.svg"));
        std::stringstream svg;
        svg << in.rdbuf();
        return svg.str();
    };
    const std::string plain = texts("--mode polynomial --degree 2 --robust -1");
    EXPECT_EQ(plain.find("outliers.txt"), std::string::npos);
    const std::string legend = texts("--mode polynomial --degree 2 --robust -1 --legend");
    EXPECT_NE(legend.find(">outliers.txt<"), std::string::npos);
    EXPECT_NE(legend.find(">Polynomial, degree 2, robust -1<"), std::string::npos);
    const std::string smooth = texts("--legend --residuals");
    EXPECT_NE(smooth.find(">Smooth, degree 1, h 3, 10 rounds<"), std::string::npos);
    // The panel's numbers: more text elements than without it.
    const auto count = [](const std::string& svg) {
        std::size_t n = 0;
        for (std::size_t at = svg.find("<text"); at != std::string::npos; at = svg.find("<text", at + 1)) ++n;
        return n;
    };
    EXPECT_GT(count(smooth), count(texts("--legend")) + 1);
}

TEST_F(PlotRun, UnwritableFileIsRefused) {
    const FitRun r = Fit("--plot " + (dir / "missing" / "x.png").string());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");  // status 1 means nothing on standard output
}

// Every failure to write the picture is a message and status 1, never a silent 0; an existing
// picture is left whole by a write that fails part way; a pipe nobody reads is refused at once.
TEST_F(PlotRun, PictureFailuresAreReportedAndLeaveTheOldPicture) {
    const std::string old = Png("old.png");
    const std::string fifo = Png("fifo.png");
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    // The picture's name must end in .png or .svg: a link so named stands for the full device.
    const std::string full = Png("full.png");
    fs::create_symlink("/dev/full", full);
    const struct {
        std::string args;
        std::string shellSetUp;
        std::string message;
    } cases[] = {
        {"--plot " + full, "", "Couldn't write file\n" + full + ": No space left on device\n"},
        {"--plot-only --plot " + full, "", "Couldn't write file\n" + full + ": No space left on device\n"},
        {"--plot " + fifo, "", "Couldn't open file\n" + fifo + ": nothing is reading from this pipe\n"},
        // A file-size limit of one block stops the PNG part way (the signal ignored, as a write
        // error is reported instead).
        {"--plot " + old, "trap '' XFSZ; ulimit -f 1; ",
         "Couldn't write file\n" + old + ": File too large\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        std::ofstream(old) << "old picture";
        const FitRun r = Fit(c.args, c.shellSetUp);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(Errors(), c.message);
        std::stringstream kept;
        kept << std::ifstream(old).rdbuf();
        EXPECT_EQ(kept.str(), "old picture");
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"fifo.png", "full.png", "old.png", "stderr", "stdout"}));
}

}  // namespace

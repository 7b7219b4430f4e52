// The settings file through QSettings: what is stored comes back, and no file at that path, however
// damaged or hostile, keeps the program from starting with the defaults. The test program's main
// points XDG_CONFIG_HOME at a scratch folder, so the user's own settings are never touched.
#include "ui/dialog/StoredSettings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <fstream>
#include <string>

using namespace std::string_literals;

namespace {

class StoredSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        path = SettingsFilePath();
        QDir(QFileInfo(path).absolutePath()).removeRecursively();
    }
    void TearDown() override { QDir(QFileInfo(path).absolutePath()).removeRecursively(); }

    void WriteRaw(const std::string& content) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        std::ofstream(path.toStdString(), std::ios::binary) << content;
    }

    static vantrel::WindowSettings Changed() {
        vantrel::WindowSettings s;
        s.fit = vantrel::FitParameters{vantrel::kModePolynomial, 4, 12, -1};
        s.band = true;
        s.dataSymbolSize = 7;
        s.fitColour = 0x00336699;
        s.customColour = 0x00010203;
        s.lastFolder = "/data/\xe9t\xe9\n=\\";  // Latin-1 bytes, a line feed, '=' and a backslash
        s.window = vantrel::Rect{40, 50, 840, 610};
        s.maximised = true;
        return s;
    }

    QString path;
};

TEST_F(StoredSettingsTest, TheFileLiesInTheScratchConfigFolder) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(path.startsWith(QString::fromLocal8Bit(config) + "/")) << path.toStdString();
}

TEST_F(StoredSettingsTest, WhatIsStoredComesBackAndReplacesWhatWasThere) {
    EXPECT_EQ(LoadWindowSettings(), vantrel::WindowSettings{}) << "no file: the defaults";
    ASSERT_TRUE(StoreWindowSettings(Changed()));
    EXPECT_EQ(LoadWindowSettings(), Changed());
    vantrel::WindowSettings plain;
    plain.fit.nDegree = 0;
    ASSERT_TRUE(StoreWindowSettings(plain));
    EXPECT_EQ(LoadWindowSettings(), plain) << "nothing of the earlier settings is left";
}

// What QSettings' own INI format would decode as stored objects is plain text here; binary junk,
// an endless line and unknown keys are skipped, and the good values beside them still count.
TEST_F(StoredSettingsTest, ADamagedFileGivesTheDefaultsWhereItIsDamaged) {
    WriteRaw("[General]\nfit/degree=@Variant(\0\0\0\x7f\0\0\0\x07QString\0)\n"s +
             "display/band=true\n\xff\xfe\x01\x02garbage\n" + std::string(20000, 'x') + "\n" +
             "fit/halfWindow=@ByteArray(99)\nunknown/key=1\nfit/robustIter=-1\n");
    vantrel::WindowSettings want;
    want.band = true;
    want.fit.nRobustIter = -1;
    EXPECT_EQ(LoadWindowSettings(), want);
    // Storing over it gives a sound file again.
    ASSERT_TRUE(StoreWindowSettings(Changed()));
    EXPECT_EQ(LoadWindowSettings(), Changed());
}

TEST_F(StoredSettingsTest, APathThatIsNoPlainFileOrTooLargeGivesTheDefaults) {
    const auto expectDefaults = [this](const char* what) {
        EXPECT_EQ(LoadWindowSettings(), vantrel::WindowSettings{}) << what;
        EXPECT_FALSE(StoreWindowSettings(Changed())) << what;
        EXPECT_EQ(LoadWindowSettings(), vantrel::WindowSettings{}) << what << ", after storing";
    };
    ASSERT_TRUE(QDir().mkpath(path));
    expectDefaults("a folder");
    ASSERT_TRUE(QDir(path).removeRecursively());
    // A pipe nobody writes to: opened for reading it would hold up the start for ever.
    ASSERT_EQ(::mkfifo(path.toLocal8Bit().constData(), 0600), 0);
    expectDefaults("a pipe");
    ASSERT_TRUE(QFile::remove(path));
    WriteRaw("fit/degree=2\n" + std::string(vantrel::kMaxSettingsFileSize, '#'));
    expectDefaults("a file larger than settings are");
}

}  // namespace

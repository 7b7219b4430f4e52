/*
 * Tests how DataOrigin tracks where the current points came from, a loaded file or a paste, and
 * derives from that the window title, the path a save dialog proposes, the folder dialogs open in,
 * and whether pasted points still need saving. Each test gets a new DataOrigin and a fresh
 * temporary folder holding a data folder and a home folder. Calls such as LoadedFile, Pasted,
 * UsedFile and SavedResults change that state in turn, and the later queries read it.
 */
#include "core/dialog/DataOrigin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace vantrel {
namespace {

namespace fs = std::filesystem;

class DataOriginTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id in the folder name keeps test runs that happen at the same time apart.
        root = fs::temp_directory_path() / ("vantrel-origin-" + std::to_string(::getpid()));
        fs::create_directories(root / "data");
        fs::create_directories(root / "home");
        data = (root / "data").string();
        home = (root / "home").string();
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path root;
    std::string data, home;
    DataOrigin origin;
};

TEST_F(DataOriginTest, NoPointsProposeNoNameAndStartAtHome) {
    EXPECT_EQ(origin.Title(), "Vantrel");
    EXPECT_EQ(origin.Name(), "");
    EXPECT_EQ(origin.StartPath(home, ".fit.txt"), home);
    EXPECT_FALSE(origin.UnsavedPaste());
}

TEST_F(DataOriginTest, FileNamesTheTitleTheProposedNamesAndTheFolder) {
    origin.LoadedFile(data + "/run1.txt");
    EXPECT_EQ(origin.Title(), "run1 - Vantrel");
    EXPECT_EQ(origin.StartPath(home, ".fit.txt"), data + "/run1.fit.txt");
    EXPECT_EQ(origin.StartPath(home, ".png"), data + "/run1.png");
    EXPECT_EQ(origin.StartPath(home), data);
    EXPECT_EQ(origin.LastFolder(), data);
    EXPECT_FALSE(origin.UnsavedPaste());
}

// A picture saved elsewhere changes the last folder, not where the data's dialogs start.
TEST_F(DataOriginTest, DataFileFolderComesBeforeTheLastFolder) {
    origin.LoadedFile(data + "/run1.txt");
    origin.UsedFile(home + "/graph.png");
    EXPECT_EQ(origin.LastFolder(), home);
    EXPECT_EQ(origin.StartPath("/nowhere"), data);
}

TEST_F(DataOriginTest, RelativePathIsTakenFromTheWorkingFolderOfTheLoad) {
    const fs::path before = fs::current_path();
    // The working folder changes only around the load and is restored before the check, so the
    // expected path shows the relative name was resolved when it was loaded. Restoring it also
    // stops later tests running inside a folder that TearDown deletes.
    fs::current_path(data);
    origin.LoadedFile("run2.csv");
    fs::current_path(before);
    EXPECT_EQ(origin.StartPath(home, ".fit.txt"), data + "/run2.fit.txt");
}

// Pasted points exist nowhere else until the results are saved; a later paste needs saving again,
// and a file load makes them a file's points.
TEST_F(DataOriginTest, PasteIsUnsavedUntilTheResultsAreSaved) {
    origin.SetLastFolder(data);
    origin.Pasted();
    EXPECT_EQ(origin.Title(), "Pasted points - Vantrel");
    EXPECT_EQ(origin.StartPath(home, ".fit.txt"), data + "/pasted.fit.txt");
    EXPECT_TRUE(origin.UnsavedPaste());
    origin.UsedFile(home + "/graph.svg");  // a picture does not keep the points
    EXPECT_TRUE(origin.UnsavedPaste());
    origin.SavedResults(home + "/kept.fit.txt");
    EXPECT_FALSE(origin.UnsavedPaste());
    EXPECT_EQ(origin.LastFolder(), home);
    origin.Pasted();
    EXPECT_TRUE(origin.UnsavedPaste());
    origin.LoadedFile(data + "/run1.txt");
    EXPECT_FALSE(origin.UnsavedPaste());
}

TEST_F(DataOriginTest, FolderThatIsGoneGivesHome) {
    origin.SetLastFolder((root / "gone").string());
    origin.Pasted();
    EXPECT_EQ(origin.StartPath(home), home);
    origin.LoadedFile(data + "/run1.txt");
    // With the data folder gone, the proposed name is kept but placed in home: "run1" plus ".png"
    // gives home + "/run1.png".
    fs::remove_all(data);
    EXPECT_EQ(origin.StartPath(home, ".png"), home + "/run1.png");
}

TEST(NameWithoutExtension, DropsFolderAndLastExtension) {
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"run1.txt", "run1"}, {"/a/b/run1.txt", "run1"}, {"/a/b.c/data", "data"}, {"x.tar.gz", "x.tar"},
        {".data", ".data"},   {"/a/.data.txt", ".data"}, {"/a/b/", ""},
    };
    // Only the last extension is dropped, and a leading dot does not start one, so ".data" stays
    // whole. A path ending in a slash gives an empty name.
    for (const auto& c : cases) EXPECT_EQ(NameWithoutExtension(c.path), c.name) << c.path;
}

}  // namespace
}  // namespace vantrel

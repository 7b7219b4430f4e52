#include "core/io/SafeSave.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/text/Strings.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

class SafeSave : public testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/vantrel-save-test-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        m_folder = pattern;
        m_oldMask = umask(022);
    }
    void TearDown() override {
        umask(m_oldMask);
        fs::permissions(m_folder, fs::perms::owner_all);
        fs::remove_all(m_folder);
    }
    std::string Path(const std::string& name) const { return m_folder + "/" + name; }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }
    static void Write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    static mode_t Mode(const std::string& path) {
        struct stat info;
        EXPECT_EQ(0, stat(path.c_str(), &info));
        return info.st_mode & 07777;
    }
    static ino_t Inode(const std::string& path) {
        struct stat info;
        EXPECT_EQ(0, stat(path.c_str(), &info));
        return info.st_ino;
    }
    // Only the named files: no temporary file may be left behind.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Runs body in a child process and returns its exit status (for limits and identities that
    // must not leak into the test program).
    static int InChild(const std::function<int()>& body) {
        const pid_t child = fork();
        if (child == 0) _exit(body());
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
    }

    std::string m_folder;
    mode_t m_oldMask = 0;
};

TEST_F(SafeSave, NewFileGetsUmaskPermissions) {
    const std::string path = Path("new.txt");
    EXPECT_TRUE(SaveTextFile(path, "1.000000\t2.000000\r\n").ok);
    EXPECT_EQ("1.000000\t2.000000\r\n", Read(path));
    EXPECT_EQ(0644u, Mode(path));
    EXPECT_EQ(std::vector<std::string>{"new.txt"}, Names());
}

TEST_F(SafeSave, ExistingFileReplacedWithItsPermissions) {
    const std::string path = Path("old.txt");
    Write(path, "old content that is longer than the new\n");
    chmod(path.c_str(), 0640);
    const ino_t before = Inode(path);
    const SaveOutcome outcome = SaveTextFile(path, "new\r\n");
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ("", outcome.message);
    EXPECT_EQ("new\r\n", Read(path));
    EXPECT_EQ(0640u, Mode(path));
    EXPECT_NE(before, Inode(path));  // written beside it and renamed over it
    EXPECT_EQ(std::vector<std::string>{"old.txt"}, Names());
}

TEST_F(SafeSave, SymbolicLinkReplacedWherItPoints) {
    fs::create_directory(Path("real"));
    Write(Path("real/data.txt"), "old");
    fs::create_symlink("real/data.txt", Path("link.txt"));
    fs::create_symlink("link.txt", Path("link2.txt"));
    EXPECT_TRUE(SaveTextFile(Path("link2.txt"), "new").ok);
    EXPECT_TRUE(fs::is_symlink(Path("link.txt")));
    EXPECT_TRUE(fs::is_symlink(Path("link2.txt")));
    EXPECT_EQ("new", Read(Path("real/data.txt")));
}

TEST_F(SafeSave, DanglingLinkCreatesItsTarget) {
    fs::create_symlink("target.txt", Path("link.txt"));
    EXPECT_TRUE(SaveTextFile(Path("link.txt"), "made").ok);
    EXPECT_TRUE(fs::is_symlink(Path("link.txt")));
    EXPECT_EQ("made", Read(Path("target.txt")));
}

TEST_F(SafeSave, CannotCreate) {
    fs::create_directory(Path("folder"));
    for (const std::string& path : {Path("missing/x.txt"), Path("folder"), std::string()}) {
        const SaveOutcome outcome = SaveTextFile(path, "x");
        EXPECT_FALSE(outcome.ok) << path;
        EXPECT_EQ(strings::kCouldntOpenFile, outcome.message) << path;
    }
    EXPECT_TRUE(fs::is_directory(Path("folder")));
}

TEST_F(SafeSave, FailedWriteLeavesOldFileAndNoTemporary) {
    const std::string path = Path("keep.txt");
    Write(path, "precious");
    // A file-size limit makes the write fail part way.
    const int status = InChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        const SaveOutcome outcome = SaveTextFile(path, std::string(100000, 'x'));
        return !outcome.ok && outcome.message == strings::kCouldntWriteFile ? 0 : 1;
    });
    EXPECT_EQ(0, status);
    EXPECT_EQ("precious", Read(path));
    EXPECT_EQ(std::vector<std::string>{"keep.txt"}, Names());
}

TEST_F(SafeSave, DeviceWrittenInPlaceAndItsFailureReported) {
    const SaveOutcome full = SaveTextFile("/dev/full", "x");
    EXPECT_FALSE(full.ok);
    EXPECT_EQ(strings::kCouldntWriteFile, full.message);
    EXPECT_TRUE(SaveTextFile("/dev/null", "x").ok);
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(SafeSave, UnwritableFolderFallsBackToWritingInPlace) {
    const std::string path = Path("shared.txt");
    Write(path, "old");
    chmod(path.c_str(), 0666);
    const ino_t before = Inode(path);
    fs::permissions(m_folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    // As root every folder is writable, so the save runs as an ordinary user there.
    const int status = InChild([&] {
        if (geteuid() == 0 && setuid(65534) != 0) return 2;
        if (geteuid() != 0) chmod(m_folder.c_str(), 0555);
        return SaveTextFile(path, "new contents").ok ? 0 : 1;
    });
    EXPECT_EQ(0, status);
    EXPECT_EQ("new contents", Read(path));
    EXPECT_EQ(before, Inode(path));
}

TEST_F(SafeSave, ReadOnlyFileIsNotReplaced) {
    const std::string path = Path("read-only.txt");
    Write(path, "keep");
    chmod(path.c_str(), 0444);
    fs::permissions(m_folder, fs::perms::all);  // the folder would allow a rename over it
    const int status = InChild([&] {
        if (geteuid() == 0 && setuid(65534) != 0) return 2;
        const SaveOutcome outcome = SaveTextFile(path, "new");
        return !outcome.ok && outcome.message == strings::kCouldntOpenFile ? 0 : 1;
    });
    EXPECT_EQ(0, status);
    EXPECT_EQ("keep", Read(path));
    EXPECT_EQ(std::vector<std::string>{"read-only.txt"}, Names());
}

}  // namespace
}  // namespace vantrel

#include "core/io/SafeSave.h"

#include <acl/libacl.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/acl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "core/text/Strings.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// What the user is shown: the failure, the file as given and the system's reason.
std::string Message(const char* what, const std::string& path, int error) {
    return std::string(what) + "\n" + path + ": " + std::strerror(error);
}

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

    // The temporary files of ours in the folder.
    std::vector<std::string> Temporaries() const {
        std::vector<std::string> found;
        for (const std::string& name : Names()) {
            if (name.starts_with(".vantrel-save-")) found.push_back(name);
        }
        return found;
    }
    // Opens the folder to everyone, as a shared folder is (sticky as asked).
    void ShareFolder(bool sticky) const { chmod(m_folder.c_str(), sticky ? 01777 : 0777); }

    std::string m_folder;
    mode_t m_oldMask = 0;
};

constexpr uid_t kNobody = 65534;

// Everything a save must keep of a file besides its contents.
struct Metadata {
    uid_t uid = 0;
    gid_t gid = 0;
    mode_t mode = 0;
    std::string acl;
    std::map<std::string, std::string> attributes;
    bool operator==(const Metadata&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Metadata& m) {
    out << "uid " << m.uid << " gid " << m.gid << " mode " << std::oct << m.mode << std::dec << " acl ["
        << m.acl << "]";
    for (const auto& [name, value] : m.attributes) out << " " << name << "=" << value;
    return out;
}

Metadata MetadataOf(const std::string& path) {
    Metadata m;
    struct stat info;
    EXPECT_EQ(0, stat(path.c_str(), &info)) << path;
    m.uid = info.st_uid;
    m.gid = info.st_gid;
    m.mode = info.st_mode & 07777;
    if (acl_t acl = acl_get_file(path.c_str(), ACL_TYPE_ACCESS)) {
        char* text = acl_to_any_text(acl, nullptr, ',', 0);
        m.acl = text;
        acl_free(text);
        acl_free(acl);
    }
    char names[4096];
    const ssize_t size = listxattr(path.c_str(), names, sizeof names);
    for (ssize_t at = 0; at < size;) {
        const std::string name(names + at);
        at += static_cast<ssize_t>(name.size()) + 1;
        if (name.starts_with("system.posix_acl_")) continue;
        char value[4096];
        const ssize_t length = getxattr(path.c_str(), name.c_str(), value, sizeof value);
        m.attributes[name] = std::string(value, static_cast<std::size_t>(std::max<ssize_t>(length, 0)));
    }
    return m;
}

void SetAcl(const std::string& path, const char* text, acl_type_t type = ACL_TYPE_ACCESS) {
    acl_t acl = acl_from_text(text);
    ASSERT_NE(nullptr, acl) << text;
    ASSERT_EQ(0, acl_set_file(path.c_str(), type, acl)) << text << ": " << std::strerror(errno);
    acl_free(acl);
}

bool HasExtendedAcl(const std::string& path) {
    acl_t acl = acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
    if (acl == nullptr) return false;
    const int equivalent = acl_equiv_mode(acl, nullptr);
    acl_free(acl);
    return equivalent == 1;
}

bool IsRoot() { return geteuid() == 0; }

// A fault hook for one step (every call of it), or none.
struct Fault {
    SaveStep step;
    int error;
};

class FaultScope {
  public:
    explicit FaultScope(std::vector<Fault> faults) {
        SetSaveFaultHook([faults](SaveStep step) {
            for (const Fault& fault : faults) {
                if (fault.step == step) return fault.error;
            }
            return 0;
        });
    }
    ~FaultScope() { SetSaveFaultHook({}); }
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
    const std::pair<std::string, int> cases[] = {
        {Path("missing/x.txt"), ENOENT}, {Path("folder"), EISDIR}, {std::string(), ENOENT}};
    for (const auto& [path, error] : cases) {
        const SaveOutcome outcome = SaveTextFile(path, "x");
        EXPECT_FALSE(outcome.ok) << path;
        EXPECT_EQ(Message(strings::kCouldntOpenFile, path, error), outcome.message) << path;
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
        return !outcome.ok && outcome.message == Message(strings::kCouldntWriteFile, path, EFBIG) ? 0 : 1;
    });
    EXPECT_EQ(0, status);
    EXPECT_EQ("precious", Read(path));
    EXPECT_EQ(std::vector<std::string>{"keep.txt"}, Names());
}

TEST_F(SafeSave, DeviceWrittenInPlaceAndItsFailureReported) {
    const SaveOutcome full = SaveTextFile("/dev/full", "x");
    EXPECT_FALSE(full.ok);
    EXPECT_EQ("Couldn't write file\n/dev/full: No space left on device", full.message);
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
        return !outcome.ok && outcome.message == Message(strings::kCouldntOpenFile, path, EACCES) ? 0 : 1;
    });
    EXPECT_EQ(0, status);
    EXPECT_EQ("keep", Read(path));
    EXPECT_EQ(std::vector<std::string>{"read-only.txt"}, Names());
}

// ---- What the old file carried --------------------------------------------------------------

struct KeepCase {
    const char* name;
    bool needsRoot;
    std::function<void(const std::string& folder, const std::string& file)> prepare;
};

TEST_F(SafeSave, ReplacementKeepsOwnerPermissionsAclAndAttributes) {
    const KeepCase cases[] = {
        {"plain 0640", false, [](const std::string&, const std::string& file) { chmod(file.c_str(), 0640); }},
        {"named user in the ACL", false,
         [](const std::string&, const std::string& file) {
             chmod(file.c_str(), 0640);
             SetAcl(file, "u::rw-,u:nobody:rw-,g::r--,m::rw-,o::---");
         }},
        {"extended attributes", false,
         [](const std::string&, const std::string& file) {
             ASSERT_EQ(0, setxattr(file.c_str(), "user.origin", "lab 4", 5, 0));
             ASSERT_EQ(0, setxattr(file.c_str(), "user.empty", "", 0, 0));
         }},
        {"another owner and group", true,
         [](const std::string&, const std::string& file) {
             ASSERT_EQ(0, chown(file.c_str(), kNobody, kNobody));
             chmod(file.c_str(), 0604);
         }},
        {"set-group-ID bit", false,
         [](const std::string&, const std::string& file) { chmod(file.c_str(), 02640); }},
        {"folder's default ACL not gained", false,
         [](const std::string& folder, const std::string& file) {
             SetAcl(folder, "u::rwx,u:nobody:rwx,g::r-x,m::rwx,o::r-x", ACL_TYPE_DEFAULT);
             chmod(file.c_str(), 0600);
             SetAcl(file, "u::rw-,g::---,o::---");
         }},
    };
    for (const KeepCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && !IsRoot()) continue;
        const std::string folder = Path(c.name);
        fs::create_directory(folder);
        const std::string file = folder + "/data.txt";
        Write(file, "old");
        c.prepare(folder, file);
        const Metadata before = MetadataOf(file);
        const ino_t inode = Inode(file);
        ASSERT_TRUE(SaveBytes(file, "new contents").ok);
        EXPECT_EQ("new contents", Read(file));
        EXPECT_EQ(before, MetadataOf(file));
        EXPECT_NE(inode, Inode(file));  // replaced, not written over
        EXPECT_EQ(std::vector<std::string>{"data.txt"}, [&] {
            std::vector<std::string> names;
            for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
            return names;
        }());
    }
    EXPECT_FALSE(HasExtendedAcl(Path("folder's default ACL not gained") + "/data.txt"));
}

TEST_F(SafeSave, NewFileInFolderWithDefaultAclInheritsIt) {
    SetAcl(m_folder, "u::rwx,u:nobody:rw-,g::r-x,m::rwx,o::---", ACL_TYPE_DEFAULT);
    const std::string path = Path("new.txt");
    ASSERT_TRUE(SaveBytes(path, "x").ok);
    EXPECT_TRUE(HasExtendedAcl(path)) << MetadataOf(path);
}

// Where replacing the file would lose something, the old file is written over: same inode,
// same owner, every other name sees the new contents.
struct InPlaceCase {
    const char* name;
    bool sharedFolder;  // the folder open to everyone
    bool sticky;
    uid_t fileOwner;  // of the old file (0: root)
    uid_t saver;      // who saves (0: root)
    std::optional<Fault> fault;
    bool hardLink;
};

TEST_F(SafeSave, WritesInPlaceWhereReplacingWouldLoseSomething) {
    const InPlaceCase cases[] = {
        {"second hard link", false, false, 0, 0, std::nullopt, true},
        {"sticky folder, another user's writable file", true, true, 1, kNobody, std::nullopt, false},
        {"owner cannot be given to a new file", true, false, 0, kNobody, std::nullopt, false},
        {"ACL cannot be set", false, false, 0, 0, Fault{SaveStep::KeepAcl, EPERM}, false},
        {"attributes cannot be set", false, false, 0, 0, Fault{SaveStep::KeepAttributes, EPERM}, false},
        {"rename refused", false, false, 0, 0, Fault{SaveStep::Rename, EPERM}, false},
    };
    for (const InPlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        if ((c.fileOwner != 0 || c.saver != 0) && !IsRoot()) continue;
        const std::string file = Path("data.txt");
        const std::string other = Path("other-name.txt");
        fs::remove(file);
        fs::remove(other);
        Write(file, "old contents, longer than the new");
        chmod(file.c_str(), 0666);
        ASSERT_EQ(0, chown(file.c_str(), c.fileOwner, c.fileOwner));
        if (c.hardLink) fs::create_hard_link(file, other);
        chmod(m_folder.c_str(), c.sharedFolder ? (c.sticky ? 01777 : 0777) : 0700);
        const Metadata before = MetadataOf(file);
        const ino_t inode = Inode(file);
        const int status = InChild([&] {
            if (c.saver != 0 && setuid(c.saver) != 0) return 2;
            std::optional<FaultScope> fault;
            if (c.fault) fault.emplace(std::vector<Fault>{*c.fault});
            const SaveOutcome outcome = SaveBytes(file, "new");
            return outcome.ok ? 0 : 1;
        });
        chmod(m_folder.c_str(), 0700);
        EXPECT_EQ(0, status);
        EXPECT_EQ("new", Read(file));
        EXPECT_EQ(inode, Inode(file));
        EXPECT_EQ(before, MetadataOf(file));
        if (c.hardLink) {
            EXPECT_EQ("new", Read(other));
        }
        EXPECT_EQ(std::vector<std::string>{}, Temporaries());
    }
}

// Every failure of an in-place write is reported; one at the reservation (a full disk) leaves
// the old contents whole.
TEST_F(SafeSave, InPlaceWriteReportsEveryError) {
    const struct {
        SaveStep step;
        int error;
        const char* message;
        bool oldContentsKept;
    } cases[] = {
        {SaveStep::OpenInPlace, EACCES, strings::kCouldntOpenFile, true},
        {SaveStep::Reserve, ENOSPC, strings::kCouldntWriteFile, true},
        {SaveStep::Reserve, EDQUOT, strings::kCouldntWriteFile, true},
        {SaveStep::WriteInPlace, EIO, strings::kCouldntWriteFile, false},
        {SaveStep::Truncate, EIO, strings::kCouldntWriteFile, false},
        {SaveStep::SyncInPlace, EIO, strings::kCouldntWriteFile, false},
    };
    const std::string file = Path("data.txt");
    const std::string other = Path("other-name.txt");
    Write(file, "old");
    fs::create_hard_link(file, other);
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.step));
        Write(file, "old");
        const FaultScope fault({{c.step, c.error}});
        const SaveOutcome outcome = SaveBytes(file, std::string(200000, 'n'));
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(Message(c.message, file, c.error), outcome.message);
        if (c.oldContentsKept) {
            EXPECT_EQ("old", Read(other));
        }
        EXPECT_EQ(2u, fs::hard_link_count(file));
    }
    // Without faults the same save goes through and a disk with room writes it all.
    EXPECT_TRUE(SaveBytes(file, std::string(200000, 'n')).ok);
    EXPECT_EQ(std::string(200000, 'n'), Read(other));
}

// A failure anywhere on the way to the rename leaves the old file and nothing else, with the
// unnamed temporary file and with the named one of file systems that have no unnamed files.
TEST_F(SafeSave, FailureBeforeRenameLeavesOldFileOnly) {
    const struct {
        SaveStep step;
        int error;
        const char* message;
    } cases[] = {
        {SaveStep::CreateTemporary, EIO, strings::kCouldntOpenFile},
        {SaveStep::CreateNamed, EIO, strings::kCouldntOpenFile},
        {SaveStep::Write, ENOSPC, strings::kCouldntWriteFile},
        {SaveStep::Write, EIO, strings::kCouldntWriteFile},
        {SaveStep::Sync, EIO, strings::kCouldntWriteFile},
        {SaveStep::Link, EIO, strings::kCouldntWriteFile},
        {SaveStep::Rename, EIO, strings::kCouldntWriteFile},
    };
    const std::string file = Path("keep.txt");
    for (const bool named : {false, true}) {
        for (const auto& c : cases) {
            if (named && (c.step == SaveStep::CreateTemporary || c.step == SaveStep::Link)) continue;
            if (!named && c.step == SaveStep::CreateNamed) continue;
            SCOPED_TRACE(std::string(named ? "named " : "unnamed ") +
                         std::to_string(static_cast<int>(c.step)));
            Write(file, "precious");
            std::vector<Fault> faults{{c.step, c.error}};
            if (named) faults.push_back({SaveStep::CreateTemporary, EOPNOTSUPP});
            const FaultScope fault(faults);
            const SaveOutcome outcome = SaveBytes(file, std::string(300000, 'x'));
            EXPECT_FALSE(outcome.ok);
            EXPECT_EQ(Message(c.message, file, c.error), outcome.message);
            EXPECT_EQ("precious", Read(file));
            EXPECT_EQ(std::vector<std::string>{"keep.txt"}, Names());
        }
    }
}

// Content made in pieces reaches the file whole by every route: the unnamed and the named
// temporary file, a write over the old file (which gathers the pieces to reserve their space),
// a rename refused after the temporary file was written (the pieces are made again), a device.
TEST_F(SafeSave, PiecewiseContentArrivesWholeByEveryRoute) {
    std::string whole;
    for (int i = 0; i < 3000; ++i) whole += "line " + std::to_string(i) + "\r\n";
    int calls = 0;
    const SavePieces content = [&](const SavePiece& take) {
        ++calls;
        for (std::size_t at = 0; at < whole.size(); at += 4093)
            if (!take(std::string_view(whole).substr(at, 4093))) return false;
        return true;
    };
    const struct {
        const char* name;
        std::vector<Fault> faults;
        bool hardLink;
        int calls;
    } cases[] = {
        {"unnamed temporary file", {}, false, 1},
        {"named temporary file", {{SaveStep::CreateTemporary, EOPNOTSUPP}}, false, 1},
        {"in place beside a second link", {}, true, 1},
        {"rename refused", {{SaveStep::Rename, EPERM}}, false, 2},
    };
    const std::string file = Path("data.txt");
    const std::string other = Path("other-name.txt");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(other);
        Write(file, "old");
        if (c.hardLink) fs::create_hard_link(file, other);
        calls = 0;
        const FaultScope fault(c.faults);
        const SaveOutcome outcome = SavePiecewise(file, content);
        EXPECT_TRUE(outcome.ok) << outcome.message;
        EXPECT_EQ(whole, Read(file));
        EXPECT_EQ(c.calls, calls);
        EXPECT_EQ(std::vector<std::string>{}, Temporaries());
    }
    EXPECT_TRUE(SavePiecewise("/dev/null", content).ok);
}

// A write that fails part way stops making the pieces, leaves the old file, and is reported with
// the write's own error, whatever making the pieces did to errno afterwards.
TEST_F(SafeSave, PiecewiseWriteFailureStopsTheContentAndKeepsItsError) {
    const std::string file = Path("keep.txt");
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "temporary file");
        fs::remove(Path("other.txt"));
        Write(file, "precious");
        if (inPlace) fs::create_hard_link(file, Path("other.txt"));
        // The second chunk written fails.
        int writes = 0;
        SetSaveFaultHook([&writes](SaveStep step) {
            if (step != SaveStep::Write && step != SaveStep::WriteInPlace) return 0;
            return ++writes == 2 ? ENOSPC : 0;
        });
        int pieces = 0;
        const SaveOutcome outcome = SavePiecewise(file, [&](const SavePiece& take) {
            for (int i = 0; i < 10; ++i) {
                ++pieces;
                if (!take(std::string(100000, 'x'))) {
                    errno = EINVAL;  // as joining the threads that made the pieces might
                    return false;
                }
            }
            return true;
        });
        SetSaveFaultHook({});
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(Message(strings::kCouldntWriteFile, file, ENOSPC), outcome.message);
        // In place, the pieces are gathered before anything is written.
        EXPECT_EQ(inPlace ? 10 : 1, pieces);
        if (!inPlace) {
            EXPECT_EQ("precious", Read(file));
        }
        EXPECT_EQ(std::vector<std::string>{}, Temporaries());
    }
}

TEST_F(SafeSave, NamedFallbackSavesLikeTheUnnamedFile) {
    const FaultScope fault({{SaveStep::CreateTemporary, EOPNOTSUPP}});
    const std::string made = Path("made.txt");
    const std::string replaced = Path("replaced.txt");
    Write(replaced, "old");
    chmod(replaced.c_str(), 0604);
    ASSERT_TRUE(SaveBytes(made, "one").ok);
    ASSERT_TRUE(SaveBytes(replaced, "two").ok);
    EXPECT_EQ("one", Read(made));
    EXPECT_EQ("two", Read(replaced));
    EXPECT_EQ(0644u, Mode(made));
    EXPECT_EQ(0604u, Mode(replaced));
    EXPECT_EQ((std::vector<std::string>{"made.txt", "replaced.txt"}), Names());
}

// ---- Killed saves -----------------------------------------------------------------------------

// Forks a child that saves bytes to file and stops once at `step` (some steps come once per
// chunk), asleep until a signal cuts the sleep short or ends it, and sends it `signal` there;
// the child's wait status. named: the save uses a named temporary file.
int SignalledSave(const std::string& file, const std::string& bytes, SaveStep step, int signal, bool named,
                  const std::function<void()>& setUp = {}) {
    int ready[2];
    if (pipe(ready) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        if (setUp) setUp();
        bool stopped = false;
        SetSaveFaultHook([&](SaveStep reached) {
            if (named && reached == SaveStep::CreateTemporary) return EOPNOTSUPP;
            if (reached == step && !stopped) {
                stopped = true;
                [[maybe_unused]] const ssize_t sent = write(ready[1], "!", 1);
                sleep(5);
            }
            return 0;
        });
        SaveBytes(file, bytes);
        _exit(3);
    }
    close(ready[1]);
    char byte = 0;
    const bool reached = read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    if (reached) kill(child, signal);
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

// The child stops at `step` of its save and gets `signal` there. Before a temporary file has a
// name, the signal ends the save with the old file left; while it has one, SIGHUP, SIGINT and
// SIGTERM are held until the new file is in place, and then end the process. SIGKILL always ends
// it at once; a name it strands is removed by the next save.
TEST_F(SafeSave, SignalDuringASaveLeavesAWholeFileAndNothingTheNextSaveKeeps) {
    const SaveStep steps[] = {SaveStep::KeepOwner, SaveStep::Write, SaveStep::Sync, SaveStep::Link,
                              SaveStep::Rename};
    const std::string file = Path("data.txt");
    const std::string newContents(100000, 'n');
    for (const bool named : {false, true}) {
        for (const SaveStep step : steps) {
            if (named && step == SaveStep::Link) continue;
            for (const int signal : {SIGKILL, SIGTERM, SIGINT, SIGHUP}) {
                SCOPED_TRACE(std::string(named ? "named " : "unnamed ") +
                             std::to_string(static_cast<int>(step)) + " signal " + std::to_string(signal));
                Write(file, "old");
                const int status = SignalledSave(file, newContents, step, signal, named);
                ASSERT_TRUE(WIFSIGNALED(status));
                EXPECT_EQ(signal, WTERMSIG(status));
                const bool hadName = named || step == SaveStep::Rename;
                const bool held =
                    signal != SIGKILL && (named || step == SaveStep::Link || step == SaveStep::Rename);
                EXPECT_TRUE(Read(file) == (held ? newContents : "old"));
                EXPECT_EQ(signal == SIGKILL && hadName ? 1u : 0u, Temporaries().size());
                ASSERT_TRUE(SaveBytes(file, "next").ok);
                EXPECT_EQ(std::vector<std::string>{"data.txt"}, Names());
            }
        }
    }
}

// A file written over in place (it has another link) holds the same signals until it is whole,
// and a program's own handler is still called afterwards.
TEST_F(SafeSave, SignalDuringAnInPlaceWriteWaitsForTheWholeFile) {
    const std::string file = Path("linked.txt");
    const std::string newContents(100000, 'n');
    for (const bool ownHandler : {false, true}) {
        for (const int signal : {SIGKILL, SIGTERM, SIGINT}) {
            SCOPED_TRACE(std::to_string(signal) + (ownHandler ? " with a handler" : ""));
            Write(file, "old");
            fs::remove(Path("other-link"));
            ASSERT_EQ(0, link(file.c_str(), Path("other-link").c_str()));
            const int status = SignalledSave(file, newContents, SaveStep::WriteInPlace, signal, false, [&] {
                if (ownHandler) std::signal(signal, [](int) { _exit(42); });
            });
            if (signal == SIGKILL) {
                EXPECT_TRUE(WIFSIGNALED(status));
                continue;  // torn where it stopped: the one case no program can prevent
            }
            if (ownHandler) {
                ASSERT_TRUE(WIFEXITED(status));
                EXPECT_EQ(42, WEXITSTATUS(status));
            } else {
                ASSERT_TRUE(WIFSIGNALED(status));
                EXPECT_EQ(signal, WTERMSIG(status));
            }
            EXPECT_TRUE(newContents == Read(file));
            EXPECT_TRUE(newContents == Read(Path("other-link")));
        }
    }
}

// Savers writing over one file at once follow one another: the file is always one whole text.
TEST_F(SafeSave, ConcurrentInPlaceSavesDoNotMix) {
    const std::string file = Path("shared.txt");
    Write(file, "old");
    ASSERT_EQ(0, link(file.c_str(), Path("other-link").c_str()));
    for (int round = 0; round < 10; ++round) {
        std::vector<pid_t> children;
        for (char c = 'a'; c < 'a' + 6; ++c) {
            const pid_t child = fork();
            if (child == 0) {
                // Each a different length, so a shorter text over a longer one shows too.
                const bool ok = SaveBytes(file, std::string(200000 + 5000 * (c - 'a'), c)).ok;
                _exit(ok ? 0 : 1);
            }
            children.push_back(child);
        }
        for (const pid_t child : children) {
            int status = 0;
            waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        const std::string now = Read(file);
        ASSERT_FALSE(now.empty());
        EXPECT_EQ(std::string(now.size(), now[0]), now) << "round " << round;
        EXPECT_EQ(200000u + 5000u * static_cast<unsigned>(now[0] - 'a'), now.size());
    }
}

// "/dev/stdout" and its kin are the process's open descriptors: written where they stand.
TEST_F(SafeSave, OwnDescriptorsAreWrittenAsTheyStand) {
    const std::string log = Path("log");
    for (const std::string& name : {std::string("/dev/fd/"), std::string("/proc/self/fd/")}) {
        SCOPED_TRACE(name);
        Write(log, "old\n");
        const int fd = open(log.c_str(), O_WRONLY | O_APPEND);
        ASSERT_GE(fd, 0);
        EXPECT_TRUE(SaveBytes(name + std::to_string(fd), "new\n").ok);
        close(fd);
        EXPECT_EQ("old\nnew\n", Read(log));
        EXPECT_EQ(std::vector<std::string>{"log"}, Names());
    }
    // A link to one of them is followed to it, and a descriptor open for reading only is refused.
    Write(log, "old\n");
    const int reading = open(log.c_str(), O_RDONLY);
    ASSERT_EQ(0, symlink(("/proc/self/fd/" + std::to_string(reading)).c_str(), Path("alias").c_str()));
    const SaveOutcome refused = SaveBytes(Path("alias"), "x");
    close(reading);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ("old\n", Read(log));
}

// Kills at arbitrary moments of a large save: the file is always the whole old or the whole
// new contents, and after the next save nothing else is left.
TEST_F(SafeSave, KillsAtAnyMomentNeverLeaveAPartialFile) {
    const std::string file = Path("big.txt");
    const std::string oldContents(3 << 20, 'o');
    const std::string newContents(3 << 20, 'n');
    std::mt19937 random(7);
    for (int round = 0; round < 25; ++round) {
        Write(file, oldContents);
        const pid_t child = fork();
        if (child == 0) {
            for (;;) SaveBytes(file, newContents);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 40000));
        kill(child, round % 2 == 0 ? SIGKILL : SIGTERM);
        waitpid(child, nullptr, 0);
        const std::string now = Read(file);
        EXPECT_TRUE(now == oldContents || now == newContents)
            << "round " << round << ": " << now.size() << " bytes";
        EXPECT_LE(Temporaries().size(), 1u);
    }
    ASSERT_TRUE(SaveBytes(file, "done").ok);
    EXPECT_EQ(std::vector<std::string>{"big.txt"}, Names());
}

TEST_F(SafeSave, OnlyStaleTemporariesOfOursAreRemoved) {
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    const pid_t gone = [] {
        const pid_t child = fork();
        if (child == 0) _exit(0);
        waitpid(child, nullptr, 0);
        return child;
    }();
    const std::string ours = ".vantrel-save-" + std::to_string(gone) + "-1a2b-" + host;
    const std::string running = ".vantrel-save-" + std::to_string(getppid()) + "-1a2b-" + host;
    const std::string otherHost = ".vantrel-save-" + std::to_string(gone) + "-1a2b-" + host + "x";
    const std::string otherName = ".vantrel-save-notes";
    for (const std::string& name : {ours, running, otherHost, otherName}) Write(Path(name), "left");
    ASSERT_TRUE(SaveBytes(Path("data.txt"), "x").ok);
    std::vector<std::string> kept{running, otherHost, otherName, "data.txt"};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, Names());
}

// ---- Pipes and devices ------------------------------------------------------------------------

TEST_F(SafeSave, PipeWithoutReaderIsRefusedAtOnce) {
    const std::string fifo = Path("fifo");
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    const SaveOutcome outcome = SaveBytes(fifo, "x");
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(std::string(strings::kCouldntOpenFile) + "\n" + fifo + ": " + strings::kNothingReadsPipe,
              outcome.message);
    EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST_F(SafeSave, PipeWithReaderGetsTheBytes) {
    const std::string fifo = Path("fifo");
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_TRUE(SaveBytes(fifo, "through the pipe").ok);
    char buffer[64] = {};
    EXPECT_EQ(16, read(reader, buffer, sizeof buffer));
    EXPECT_STREQ("through the pipe", buffer);
    close(reader);
}

}  // namespace
}  // namespace vantrel

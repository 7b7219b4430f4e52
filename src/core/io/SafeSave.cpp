#include "core/io/SafeSave.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/acl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>
#include <vector>

#include "core/io/FileMessage.h"
#include "core/text/Strings.h"

namespace vantrel {

namespace {

constexpr int kMaxLinkHops = 40;       // as the kernel's own limit on nested links
constexpr mode_t kNewFileMode = 0666;  // before the umask or the folder's default ACL
constexpr mode_t kPrivateMode = 0600;  // a named temporary file until it has the old file's rights
constexpr mode_t kPermissionBits = 07777;
constexpr std::size_t kWriteChunk = std::size_t{1} << 16;
constexpr int kNameAttempts = 100;
// Our temporary files are named ".vantrel-save-PID-RANDOM-HOST", so that a later save can tell
// one left by a process that no longer runs on this machine.
constexpr std::string_view kTemporaryPrefix = ".vantrel-save-";
constexpr std::string_view kAclAttributePrefix = "system.posix_acl_";

SaveFaultHook& FaultHook() {
    static SaveFaultHook hook;
    return hook;
}

// True (with errno set) when a test wants this step to fail.
bool Faulted(SaveStep step) {
    const SaveFaultHook& hook = FaultHook();
    if (!hook) return false;
    const int error = hook(step);
    if (error == 0) return false;
    errno = error;
    return true;
}

// How a save ended, before it is put into words with the name the user gave: the system's
// error is taken where the call failed, as closing and removing the temporary file afterwards
// may change errno.
struct Result {
    enum Kind { Saved, CouldntOpen, CouldntWrite, NothingReads } kind = Saved;
    int error = 0;
};

Result Succeeded() { return {}; }
Result CouldntOpen(int error = errno) { return {Result::CouldntOpen, error}; }
// A write that failed without an error (a zero-length write) is reported as an input/output error.
Result CouldntWrite(int error = errno) { return {Result::CouldntWrite, error != 0 ? error : EIO}; }
Result NothingReads() { return {Result::NothingReads, ENXIO}; }

SaveOutcome Outcome(const Result& result, const std::string& path) {
    switch (result.kind) {
        case Result::Saved:
            return {true, {}};
        case Result::CouldntOpen:
            return {false, FileMessage(strings::kCouldntOpenFile, path, result.error)};
        case Result::CouldntWrite:
            return {false, FileMessage(strings::kCouldntWriteFile, path, result.error)};
        case Result::NothingReads:
            break;
    }
    return {false, FileMessage(strings::kCouldntOpenFile, path, strings::kNothingReadsPipe)};
}

bool IsPermissionError(int error) { return error == EACCES || error == EPERM || error == EROFS; }

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (m_fd >= 0) close(m_fd);
    }
    int Get() const { return m_fd; }
    // Closes now: a close error is a write error on some file systems.
    bool Close() {
        const int fd = m_fd;
        m_fd = -1;
        return close(fd) == 0;
    }

  private:
    int m_fd;
};

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Follows symbolic links to the path the data really goes to.
std::string ResolveLinks(std::string path) {
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat info;
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        std::vector<char> buffer(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 2);
        const ssize_t length = readlink(path.c_str(), buffer.data(), buffer.size() - 1);
        if (length < 0) return path;
        const std::string link(buffer.data(), static_cast<std::size_t>(length));
        path = (!link.empty() && link[0] == '/') ? link : FolderOf(path) + "/" + link;
    }
    return path;
}

// The permissions a newly created file gets under this process's umask. The umask is read
// from /proc so that it is never changed, even for a moment.
mode_t NewFileMode() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "Umask:") {
            std::string value;
            status >> value;
            return kNewFileMode & ~static_cast<mode_t>(std::strtol(value.c_str(), nullptr, 8));
        }
    }
    const mode_t mask = umask(0);
    umask(mask);
    return kNewFileMode & ~mask;
}

// Writes everything, in chunks, from `offset` on (positional) or at the file's current offset.
bool WriteAll(int fd, std::string_view bytes, SaveStep step, bool positional, off_t& offset) {
    while (!bytes.empty()) {
        const std::size_t chunk = std::min(bytes.size(), kWriteChunk);
        ssize_t written = -1;
        if (!Faulted(step)) {
            written = positional ? pwrite(fd, bytes.data(), chunk, offset) : write(fd, bytes.data(), chunk);
        }
        if (written < 0 && errno == EINTR) continue;
        if (written == 0) errno = 0;  // no error to tell: CouldntWrite calls it one of input/output
        if (written <= 0) return false;
        offset += written;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Writes every piece the content makes, as it makes them. On failure errno is the write's.
bool WriteAll(int fd, const SavePieces& content, SaveStep step, bool positional) {
    off_t offset = 0;
    int error = 0;
    const bool written = content([&](std::string_view piece) {
        if (WriteAll(fd, piece, step, positional, offset)) return true;
        error = errno;
        return false;
    });
    // Making the pieces (on other threads) may have changed errno since the write failed.
    if (!written) errno = error;
    return written;
}

// The whole content in memory, for a write that must know its length first.
std::string Gathered(const SavePieces& content) {
    std::string bytes;
    content([&bytes](std::string_view piece) {
        bytes += piece;
        return true;
    });
    return bytes;
}

void SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// ---- Signals held while a save commits ---------------------------------------------------------

// SIGHUP, SIGINT and SIGTERM are held while a save cannot be stopped without leaving something
// wrong behind: while a temporary file has a name (it would be left over), and while the old file
// itself is written over (it would be torn). A signal that comes meanwhile is noted and raised
// again once the last such save is done, so that it then acts as it would have (ends the
// process, or calls the program's own handler). SIGKILL cannot be held.
constexpr int kHeldSignals[] = {SIGHUP, SIGINT, SIGTERM};
constexpr int kHeldSignalCount = sizeof kHeldSignals / sizeof kHeldSignals[0];
struct sigaction g_heldActions[kHeldSignalCount];
bool g_holding[kHeldSignalCount];
std::atomic<unsigned> g_arrived{0};  // bit i: kHeldSignals[i] came while held
static_assert(std::atomic<unsigned>::is_always_lock_free);
int g_holders = 0;
std::mutex g_holdMutex;

extern "C" void NoteHeldSignal(int signal) {
    for (int i = 0; i < kHeldSignalCount; ++i) {
        if (kHeldSignals[i] == signal) g_arrived.fetch_or(1u << i);
    }
}

class SignalHold {
  public:
    SignalHold() {
        const std::lock_guard<std::mutex> lock(g_holdMutex);
        if (g_holders++ > 0) return;
        for (int i = 0; i < kHeldSignalCount; ++i) {
            g_holding[i] = false;
            struct sigaction current {};
            // An ignored signal needs no holding.
            if (sigaction(kHeldSignals[i], nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
            struct sigaction action {};
            action.sa_handler = NoteHeldSignal;
            action.sa_flags = SA_RESTART;
            sigemptyset(&action.sa_mask);
            g_holding[i] = sigaction(kHeldSignals[i], &action, &g_heldActions[i]) == 0;
        }
    }
    SignalHold(const SignalHold&) = delete;
    SignalHold& operator=(const SignalHold&) = delete;
    ~SignalHold() {
        unsigned arrived = 0;
        {
            const std::lock_guard<std::mutex> lock(g_holdMutex);
            if (--g_holders > 0) return;
            for (int i = 0; i < kHeldSignalCount; ++i) {
                if (g_holding[i]) sigaction(kHeldSignals[i], &g_heldActions[i], nullptr);
                g_holding[i] = false;
            }
            arrived = g_arrived.exchange(0);
        }
        for (int i = 0; i < kHeldSignalCount; ++i) {
            if ((arrived & (1u << i)) != 0) raise(kHeldSignals[i]);
        }
    }
};

std::string HostName() {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) return "localhost";
    std::string host(name);
    std::replace(host.begin(), host.end(), '/', '_');
    return host;
}

std::string NewTemporaryPath(const std::string& folder) {
    thread_local std::mt19937_64 random{std::random_device{}()};
    char hex[17];
    const auto [end, error] = std::to_chars(hex, hex + 16, random(), 16);
    return folder + "/" + std::string(kTemporaryPrefix) + std::to_string(getpid()) + "-" +
           std::string(hex, end) + "-" + HostName();
}

// A temporary file's name, removed again unless Keep() is called (after the rename, when the
// name no longer exists). Signals are held while it exists.
class TemporaryName {
  public:
    explicit TemporaryName(const std::string& folder) : m_path(NewTemporaryPath(folder)) {}
    TemporaryName(const TemporaryName&) = delete;
    TemporaryName& operator=(const TemporaryName&) = delete;
    ~TemporaryName() {
        if (!m_kept) unlink(m_path.c_str());
    }
    const std::string& Path() const { return m_path; }
    void Keep() { m_kept = true; }

  private:
    SignalHold m_hold;
    std::string m_path;
    bool m_kept = false;
};

// Removes temporary files that saves of ours on this machine left when they were killed: those
// of processes that no longer exist, owned by us, with no other link.
void RemoveStaleTemporaries(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return;
    const std::string host = HostName();
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(kTemporaryPrefix)) continue;
        std::string_view rest = name.substr(kTemporaryPrefix.size());
        pid_t pid = 0;
        const auto [afterPid, pidError] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
        if (pidError != std::errc() || pid <= 0 || pid == getpid()) continue;
        rest.remove_prefix(static_cast<std::size_t>(afterPid - rest.data()));
        const std::size_t dash = rest.find('-', 1);
        if (!rest.starts_with('-') || dash == std::string_view::npos || rest.substr(dash + 1) != host)
            continue;
        if (kill(pid, 0) == 0 || errno != ESRCH) continue;
        struct stat info;
        if (fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(info.st_mode) || info.st_uid != geteuid() || info.st_nlink != 1) continue;
        unlinkat(dirfd(dir), entry->d_name, 0);
    }
    closedir(dir);
}

// ---- What the old file carried ------------------------------------------------------------

// Calls read(buffer, size) until the buffer was large enough; false on any other error.
template <typename Read>
bool ReadSized(std::vector<char>& buffer, Read read) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t needed = read(nullptr, 0);
        if (needed < 0) return false;
        buffer.resize(static_cast<std::size_t>(needed));
        if (needed == 0) return true;
        const ssize_t got = read(buffer.data(), buffer.size());
        if (got >= 0) {
            buffer.resize(static_cast<std::size_t>(got));
            return true;
        }
        if (errno != ERANGE) return false;  // ERANGE: it grew meanwhile
    }
    return false;
}

bool KeepAcl(int fd, const std::string& target) {
    if (Faulted(SaveStep::KeepAcl)) return false;
    acl_t acl = acl_get_file(target.c_str(), ACL_TYPE_ACCESS);
    // No ACLs on this file system: the permission bits are all there is.
    if (acl == nullptr) return errno == ENOTSUP || errno == ENOSYS;
    // Set even when it only mirrors the permission bits: a default ACL of the folder may have
    // given the new file entries the old one did not have.
    const bool ok = acl_set_fd(fd, acl) == 0;
    acl_free(acl);
    return ok;
}

bool KeepAttributes(int fd, const std::string& target) {
    if (Faulted(SaveStep::KeepAttributes)) return false;
    const char* path = target.c_str();
    std::vector<char> names;
    if (!ReadSized(names, [&](char* data, std::size_t size) { return listxattr(path, data, size); }))
        return errno == ENOTSUP;
    std::vector<char> value;
    for (std::size_t at = 0; at < names.size();) {
        const std::string name(names.data() + at);
        at += name.size() + 1;
        if (name.empty() || name.starts_with(kAclAttributePrefix)) continue;  // the ACL has its own call
        const bool read = ReadSized(
            value, [&](char* data, std::size_t size) { return getxattr(path, name.c_str(), data, size); });
        if (!read) {
            if (errno == ENODATA) continue;  // removed meanwhile
            return false;
        }
        if (fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0) return false;
    }
    return true;
}

// Gives the new file the old one's owner, group, permission bits, ACL and extended attributes;
// false when any of them cannot be given.
bool KeepMetadata(int fd, const std::string& target, const struct stat& old) {
    if (Faulted(SaveStep::KeepOwner) || fchown(fd, old.st_uid, old.st_gid) != 0) return false;
    // After the owner: a change of owner clears the set-user-ID bit.
    if (Faulted(SaveStep::KeepMode) || fchmod(fd, old.st_mode & kPermissionBits) != 0) return false;
    return KeepAcl(fd, target) && KeepAttributes(fd, target);
}

// ---- The two ways of saving -------------------------------------------------------------------

// Over the old file itself (or into a pipe or device). Space is reserved before anything is
// overwritten, so a full disk refuses the save with the old contents intact.
Result WriteInPlace(const std::string& target, const SavePieces& content) {
    if (Faulted(SaveStep::OpenInPlace)) return CouldntOpen();
    // Non-blocking open, so that a pipe with no reader is refused instead of waiting.
    FileDescriptor fd(
        open(target.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, kNewFileMode));
    if (fd.Get() < 0) return errno == ENXIO ? NothingReads() : CouldntOpen();
    const int flags = fcntl(fd.Get(), F_GETFL);
    if (flags >= 0) fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK);
    struct stat info;
    const bool regular = fstat(fd.Get(), &info) == 0 && S_ISREG(info.st_mode);
    if (!regular) {
        if (!WriteAll(fd.Get(), content, SaveStep::WriteInPlace, false)) return CouldntWrite();
        return fd.Close() ? Succeeded() : CouldntWrite();
    }
    // Its length is needed before anything is overwritten: the space is reserved first.
    const std::string bytes = Gathered(content);
    // Other saves of ours into this file wait for this one, and this one for them: two
    // savers writing over one file at once would mix their contents.
    while (flock(fd.Get(), LOCK_EX) != 0) {
        if (errno != EINTR) break;  // a file system without locks is written all the same
    }
    // From here until the file is whole again, a signal would tear it.
    const SignalHold hold;
    const off_t size = static_cast<off_t>(bytes.size());
    if (size > 0 && (Faulted(SaveStep::Reserve) || fallocate(fd.Get(), FALLOC_FL_KEEP_SIZE, 0, size) != 0) &&
        errno != EOPNOTSUPP && errno != ENOSYS) {
        return CouldntWrite();
    }
    off_t offset = 0;
    if (!WriteAll(fd.Get(), bytes, SaveStep::WriteInPlace, true, offset)) return CouldntWrite();
    if (Faulted(SaveStep::Truncate) || ftruncate(fd.Get(), size) != 0) return CouldntWrite();
    if (Faulted(SaveStep::SyncInPlace) || fsync(fd.Get()) != 0) return CouldntWrite();
    return fd.Close() ? Succeeded() : CouldntWrite();
}

enum class Replaced { Saved, WriteInPlace, CouldntOpen, CouldntWrite };

// Gives an unnamed temporary file (written and flushed) a name of its own in the folder.
bool NameUnnamed(int fd, const std::string& folder, std::optional<TemporaryName>& name) {
    const std::string procPath = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        name.emplace(folder);
        if (Faulted(SaveStep::Link)) break;
        if (linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, name->Path().c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        // Without /proc: the same through the descriptor (needs privileges on older kernels).
        if (errno == ENOENT && linkat(fd, "", AT_FDCWD, name->Path().c_str(), AT_EMPTY_PATH) == 0)
            return true;
        if (errno != EEXIST) break;
        name->Keep();  // that name is not ours
    }
    name->Keep();  // nothing was made
    name.reset();
    return false;
}

// The old file (if any) is replaced by a new one written beside it. A failure leaves its errno in error.
Replaced ReplaceThroughTemporary(const std::string& target, const struct stat* old, const SavePieces& content,
                                 int& error) {
    const auto failed = [&error](Replaced how) {
        error = errno;
        return how;
    };
    const std::string folder = FolderOf(target);
    RemoveStaleTemporaries(folder);

    // Unnamed while it is written: a killed save leaves nothing behind.
    std::optional<TemporaryName> name;
    int descriptor = Faulted(SaveStep::CreateTemporary)
                         ? -1
                         : open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, kNewFileMode);
    const bool named = descriptor < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL);
    if (named) {
        for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
            name.emplace(folder);
            descriptor = Faulted(SaveStep::CreateNamed)
                             ? -1
                             : open(name->Path().c_str(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, kPrivateMode);
            if (descriptor >= 0) break;
            const int error = errno;
            name->Keep();  // not ours: it was there before
            name.reset();
            errno = error;
            if (error != EEXIST) break;
        }
    }
    if (descriptor < 0)
        return IsPermissionError(errno) ? Replaced::WriteInPlace : failed(Replaced::CouldntOpen);
    FileDescriptor fd(descriptor);

    if (old != nullptr) {
        if (!KeepMetadata(fd.Get(), target, *old)) return Replaced::WriteInPlace;
    } else if (named) {
        fchmod(fd.Get(), NewFileMode());
    }
    if (!WriteAll(fd.Get(), content, SaveStep::Write, false)) return failed(Replaced::CouldntWrite);
    if (Faulted(SaveStep::Sync) || fsync(fd.Get()) != 0) return failed(Replaced::CouldntWrite);
    if (!named && !NameUnnamed(fd.Get(), folder, name)) return failed(Replaced::CouldntWrite);
    if (!fd.Close()) return failed(Replaced::CouldntWrite);
    if (Faulted(SaveStep::Rename) || rename(name->Path().c_str(), target.c_str()) != 0) {
        // A sticky folder refuses to replace another user's file that we may still write to.
        if (old != nullptr && IsPermissionError(errno)) return Replaced::WriteInPlace;
        return failed(Replaced::CouldntWrite);
    }
    name->Keep();
    SyncFolder(folder);
    return Replaced::Saved;
}

}  // namespace

void SetSaveFaultHook(SaveFaultHook hook) { FaultHook() = std::move(hook); }

namespace {

// The descriptor a path names when it is one of this process's own open files ("/dev/stdout",
// "/dev/fd/1", "/proc/self/fd/1", or a link to one of them).
std::optional<int> OwnDescriptor(std::string path) {
    const std::string ownProc = "/proc/" + std::to_string(getpid()) + "/fd/";
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        for (const std::string_view folder :
             {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/"),
              std::string_view("/proc/thread-self/fd/"), std::string_view(ownProc)}) {
            if (!path.starts_with(folder)) continue;
            const std::string_view number = std::string_view(path).substr(folder.size());
            int fd = -1;
            const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), fd);
            if (error == std::errc() && end == number.data() + number.size() && fd >= 0 &&
                fcntl(fd, F_GETFD) != -1)
                return fd;
        }
        struct stat info;
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return std::nullopt;
        std::vector<char> buffer(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 2);
        const ssize_t length = readlink(path.c_str(), buffer.data(), buffer.size() - 1);
        if (length < 0) return std::nullopt;
        const std::string link(buffer.data(), static_cast<std::size_t>(length));
        path = (!link.empty() && link[0] == '/') ? link : FolderOf(path) + "/" + link;
    }
    return std::nullopt;
}

// Into an open descriptor of ours, as it is: where its offset stands (or at the end of a file
// opened for appending), nothing cut or replaced.
Result WriteToDescriptor(int fd, const SavePieces& content) {
    if (Faulted(SaveStep::OpenInPlace) || fcntl(fd, F_GETFL) == -1) return CouldntOpen();
    if ((fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY) return CouldntOpen(EBADF);
    if (!WriteAll(fd, content, SaveStep::WriteInPlace, false)) return CouldntWrite();
    return Succeeded();
}

Result Save(const std::string& path, const SavePieces& content) {
    if (path.empty()) return CouldntOpen(ENOENT);
    if (const std::optional<int> fd = OwnDescriptor(path)) return WriteToDescriptor(*fd, content);
    struct stat info;
    // Pipes and devices are written where they are (also when named through /proc's links,
    // which only the kernel can follow).
    if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        return S_ISDIR(info.st_mode) ? CouldntOpen(EISDIR) : WriteInPlace(path, content);
    const std::string target = ResolveLinks(path);
    const bool exists = stat(target.c_str(), &info) == 0;
    if (exists && !S_ISREG(info.st_mode))
        return S_ISDIR(info.st_mode) ? CouldntOpen(EISDIR) : WriteInPlace(target, content);
    // Renaming would replace a file we may not write to; opening it for writing would not.
    if (exists && access(target.c_str(), W_OK) != 0) return CouldntOpen();
    // A new file would leave the other names with the old contents.
    if (exists && info.st_nlink > 1) return WriteInPlace(target, content);
    int error = 0;
    switch (ReplaceThroughTemporary(target, exists ? &info : nullptr, content, error)) {
        case Replaced::Saved:
            return Succeeded();
        case Replaced::WriteInPlace:
            return WriteInPlace(target, content);
        case Replaced::CouldntOpen:
            return CouldntOpen(error);
        case Replaced::CouldntWrite:
            break;
    }
    return CouldntWrite(error);
}

}  // namespace

// Messages name the file as the user gave it, not where its links lead.
SaveOutcome SaveBytes(const std::string& path, std::string_view bytes) {
    return Outcome(Save(path, [bytes](const SavePiece& take) { return take(bytes); }), path);
}

SaveOutcome SavePiecewise(const std::string& path, const SavePieces& content) {
    return Outcome(Save(path, content), path);
}

}  // namespace vantrel

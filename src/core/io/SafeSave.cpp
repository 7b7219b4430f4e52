#include "core/io/SafeSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "core/text/Strings.h"

namespace vantrel {

namespace {

constexpr int kMaxLinkHops = 40;       // as the kernel's own limit on nested links
constexpr mode_t kNewFileMode = 0666;  // before the umask
constexpr mode_t kPermissionBits = 07777;

SaveOutcome Succeeded() { return {true, {}}; }
SaveOutcome CouldntOpen() { return {false, strings::kCouldntOpenFile}; }
SaveOutcome CouldntWrite() { return {false, strings::kCouldntWriteFile}; }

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

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Where no temporary file can stand beside the target (a folder we may not write to) or the
// target is not a regular file, the only way left is to write over it directly.
SaveOutcome WriteInPlace(const std::string& target, std::string_view text) {
    // Non-blocking open, so that a pipe with no reader is refused instead of waiting.
    const int fd =
        open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, kNewFileMode);
    if (fd < 0) return CouldntOpen();
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    struct stat info;
    const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    bool ok = WriteAll(fd, text);
    if (ok && regular) ok = fsync(fd) == 0;
    if (close(fd) != 0) ok = false;
    return ok ? Succeeded() : CouldntWrite();
}

void SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

SaveOutcome SaveTextFile(const std::string& path, std::string_view text) {
    if (path.empty()) return CouldntOpen();
    const std::string target = ResolveLinks(path);
    struct stat old;
    const bool exists = stat(target.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) return CouldntOpen();
    if (exists && !S_ISREG(old.st_mode)) return WriteInPlace(target, text);
    // Renaming would replace a file we may not write to; opening it for writing would not.
    if (exists && access(target.c_str(), W_OK) != 0) return CouldntOpen();

    const std::string folder = FolderOf(target);
    std::string temporary = folder + "/.vantrel-save-XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        if (errno == EACCES || errno == EPERM || errno == EROFS) return WriteInPlace(target, text);
        return CouldntOpen();
    }
    if (exists) {
        // Keep the owner where we may (only the owner or root can), and the old permissions.
        if (fchown(fd, old.st_uid, old.st_gid) != 0) {
            // Not ours to give away: the file stays ours, with the old permission bits.
        }
        fchmod(fd, old.st_mode & kPermissionBits);
    } else {
        fchmod(fd, NewFileMode());
    }

    bool ok = WriteAll(fd, text) && fsync(fd) == 0;
    if (close(fd) != 0) ok = false;
    if (ok) ok = rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        unlink(temporary.c_str());
        return CouldntWrite();
    }
    SyncFolder(folder);
    return Succeeded();
}

}  // namespace vantrel

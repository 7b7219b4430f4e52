// The safe save with system calls failing at random: whatever fails, the folder holds nothing
// but the files it had, a failure is reported with one of the save's messages, a success leaves
// exactly the new bytes with the old permissions and links, and a failure before anything was
// written over the old file leaves it whole.
//
// Input: one byte of set-up (old file or none, a second hard link, its mode), two bytes of
// length, then one byte per system call the save asks about (most bytes: no fault).
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/io/SafeSave.h"
#include "core/text/Strings.h"

namespace {

constexpr std::size_t kLengthUnit = 5;  // two bytes of length reach 320 KB: several write chunks
constexpr int kFaultErrors[] = {EIO, ENOSPC, EINTR, EPERM, EACCES, EDQUOT, EOPNOTSUPP, EFBIG};

// A folder of our own on a memory file system where there is one (fast flushes), removed at
// exit. Kept in a plain buffer: the exit handler runs after static strings are gone.
char g_folder[64];

const char* Folder() {
    if (g_folder[0] == '\0') {
        std::strcpy(g_folder, access("/dev/shm", W_OK) == 0 ? "/dev/shm/vantrel-fuzz-save-XXXXXX"
                                                            : "/tmp/vantrel-fuzz-save-XXXXXX");
        if (mkdtemp(g_folder) == nullptr) std::abort();
        std::atexit([] {
            char command[128];
            std::snprintf(command, sizeof command, "rm -rf '%s'", g_folder);
            [[maybe_unused]] const int status = std::system(command);
        });
    }
    return g_folder;
}

std::vector<std::string> Names() {
    std::vector<std::string> names;
    DIR* dir = opendir(Folder());
    if (dir == nullptr) std::abort();
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

bool IsInPlaceWrite(vantrel::SaveStep step) {
    using vantrel::SaveStep;
    return step == SaveStep::WriteInPlace || step == SaveStep::Truncate || step == SaveStep::SyncInPlace;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantrel;
    if (size < 3) return 0;
    const std::uint8_t setUp = data[0];
    const std::size_t length =
        (static_cast<std::size_t>(data[1]) | static_cast<std::size_t>(data[2]) << 8) * kLengthUnit;
    data += 3;
    size -= 3;

    const std::string folder = Folder();
    const std::string target = folder + "/data.txt";
    const std::string other = folder + "/other.txt";
    for (const std::string& name : Names()) unlink((folder + "/" + name).c_str());
    const bool exists = setUp & 1;
    const bool linked = exists && (setUp & 2);
    const mode_t mode = 0600 | ((setUp >> 2) & 077);
    const std::string old = "old contents " + std::to_string(setUp);
    if (exists) {
        Write(target, old);
        chmod(target.c_str(), mode);
        if (linked && link(target.c_str(), other.c_str()) != 0) std::abort();
    }
    const std::vector<std::string> before = Names();

    std::string bytes(length, '\0');
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>('a' + i % 26);

    bool overwriting = false;  // a write over the old file itself has begun
    std::size_t at = 0;
    SetSaveFaultHook([&](SaveStep step) {
        int error = 0;
        if (at < size) {
            const std::uint8_t choice = data[at++];
            if (choice >= 0xC0) error = kFaultErrors[choice % (sizeof kFaultErrors / sizeof kFaultErrors[0])];
        }
        if (IsInPlaceWrite(step)) overwriting = true;
        return error;
    });
    const SaveOutcome outcome = SaveBytes(target, bytes);
    SetSaveFaultHook({});

    // Nothing of ours is ever left beside the files that were there.
    std::vector<std::string> expected = before;
    if (!exists && Names() != before) expected.push_back("data.txt");
    std::sort(expected.begin(), expected.end());
    if (Names() != expected) std::abort();

    if (outcome.ok) {
        if (!outcome.message.empty() || Read(target) != bytes) std::abort();
        if (linked && Read(other) != bytes) std::abort();
        struct stat info;
        if (stat(target.c_str(), &info) != 0) std::abort();
        if (exists && (info.st_mode & 07777) != mode) std::abort();
        if (info.st_nlink != (linked ? 2u : 1u)) std::abort();
    } else {
        // The failure, the file as given, then the system's reason.
        const auto names = [&](const char* what) {
            const std::string head = std::string(what) + "\n" + target + ": ";
            return outcome.message.size() > head.size() && outcome.message.starts_with(head);
        };
        if (!names(strings::kCouldntOpenFile) && !names(strings::kCouldntWriteFile)) std::abort();
        if (exists && !overwriting && Read(target) != old) std::abort();
        if (linked && !overwriting && Read(other) != old) std::abort();
    }
    return 0;
}

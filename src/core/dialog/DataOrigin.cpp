/*
 * The origin keeps the source kind, the data file's absolute path, whether results were saved and
 * the last folder used; LoadedFile and Pasted reset the saved flag, and Title, Name and StartPath
 * derive their text from these fields alone. Paths are made absolute when recorded, so a later
 * change of working folder cannot move them.
 */
#include "core/dialog/DataOrigin.h"

#include <filesystem>
#include <system_error>

#include "core/text/Strings.h"

namespace vantrel {

namespace {

namespace fs = std::filesystem;

// The path made absolute against the working folder of the moment, so that a later change of
// that folder cannot move it; as it was when that cannot be done.
std::string Absolute(const std::string& path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(fs::path(path), error);
    // lexically_normal drops "." and resolves ".." in the text only, without touching the disk.
    return error ? path : absolute.lexically_normal().string();
}

std::string FolderOf(const std::string& path) { return fs::path(Absolute(path)).parent_path().string(); }

bool IsFolder(const std::string& path) {
    std::error_code error;
    // The error_code overload gives false for a missing or unreadable folder instead of throwing.
    return !path.empty() && fs::is_directory(fs::path(path), error);
}

}  // namespace

std::string NameWithoutExtension(const std::string& path) {
    // Without any '/', npos + 1 wraps to 0 and the whole path is the name.
    std::string name = path.substr(path.find_last_of('/') + 1);
    const std::size_t dot = name.rfind('.');
    // dot > 0 keeps a name like ".data" whole.
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

void DataOrigin::LoadedFile(const std::string& path) {
    m_source = Source::File;
    m_path = Absolute(path);
    m_saved = false;
    m_lastFolder = FolderOf(m_path);
}

void DataOrigin::Pasted() {
    m_source = Source::Paste;
    // The last folder is kept, so later dialogs still start there.
    m_path.clear();
    m_saved = false;
}

void DataOrigin::SavedResults(const std::string& path) {
    m_saved = true;
    // The source stays Paste, so Title and Name still read as pasted points, while UnsavedPaste
    // turns false.
    UsedFile(path);
}

void DataOrigin::UsedFile(const std::string& path) { m_lastFolder = FolderOf(path); }

std::string DataOrigin::Title() const {
    switch (m_source) {
        case Source::File:
            return Name() + " - " + strings::kAppTitle;
        case Source::Paste:
            return std::string(strings::kPastedPointsTitle) + " - " + strings::kAppTitle;
        case Source::None:
            break;
    }
    return strings::kAppTitle;
}

std::string DataOrigin::Name() const {
    switch (m_source) {
        case Source::File:
            return NameWithoutExtension(m_path);
        case Source::Paste:
            return strings::kPastedPointsName;
        case Source::None:
            break;
    }
    return std::string();
}

std::string DataOrigin::StartPath(const std::string& home, const char* suffix) const {
    std::string folder = home;
    // Checked on disk at each call: a data folder removed since loading falls back to the last
    // folder, then to home.
    if (m_source == Source::File && IsFolder(FolderOf(m_path))) {
        folder = FolderOf(m_path);
    } else if (IsFolder(m_lastFolder)) {
        folder = m_lastFolder;
    }
    const std::string name = Name();
    // Name "run1" and suffix ".fit.txt" in folder "/data" give "/data/run1.fit.txt".
    if (name.empty() || suffix == nullptr) return folder;
    return (fs::path(folder) / (name + suffix)).string();
}

}  // namespace vantrel

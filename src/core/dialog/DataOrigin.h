// Where the points on show came from, and what the window makes of it: its title, the folder its
// file dialogs start in and the names they propose, and whether ending the program would lose
// points that exist nowhere else (pasted, and never saved).
#pragma once

#include <string>

namespace vantrel {

class DataOrigin {
  public:
    // A file's points are on show; its folder becomes the last one used.
    void LoadedFile(const std::string& path);
    // Pasted points are on show: they exist nowhere else until the results are saved.
    void Pasted();
    // The results went to path: pasted points are kept there now. Its folder is the last one used.
    void SavedResults(const std::string& path);
    // Any other file chosen in a file dialog (a picture saved): its folder is the last one used.
    void UsedFile(const std::string& path);

    // "NAME - Vantrel" for a file's points, "Pasted points - Vantrel", "Vantrel" without points.
    std::string Title() const;
    // The data file's name without its folder and extension, "pasted" for pasted points, empty
    // without points.
    std::string Name() const;
    // Where a file dialog starts: the data file's folder, else the last folder used (while it is
    // there), else home; with NAME followed by suffix as the file proposed, when there is a NAME
    // and a suffix.
    std::string StartPath(const std::string& home, const char* suffix = nullptr) const;
    bool UnsavedPaste() const { return m_source == Source::Paste && !m_saved; }

    // The last folder used, kept between runs.
    const std::string& LastFolder() const { return m_lastFolder; }
    void SetLastFolder(const std::string& folder) { m_lastFolder = folder; }

  private:
    enum class Source { None, File, Paste };

    Source m_source = Source::None;
    std::string m_path;  // the data file, made absolute
    bool m_saved = false;
    std::string m_lastFolder;
};

// A file's name without its folder and its last extension: "/data/run1.txt" gives "run1", and a
// name that starts with its only dot (".data") keeps it.
std::string NameWithoutExtension(const std::string& path);

}  // namespace vantrel

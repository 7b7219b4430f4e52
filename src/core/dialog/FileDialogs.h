// The window's three file dialogs as data (title, filters, the name proposed), and the rule that
// gives a name typed without an extension the one of the filter chosen.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

struct FileDialogSpec {
    const char* title;
    // As a file dialog shows them: a name and its patterns in brackets, "PNG picture (*.png)".
    std::vector<const char*> filters;
    // Follows NAME in the file name proposed (".fit.txt"); null: none proposed.
    const char* proposedSuffix = nullptr;
};

const FileDialogSpec& LoadDialog();
const FileDialogSpec& SaveResultsDialog();
const FileDialogSpec& SaveGraphDialog();

// The extension of a filter's first pattern: "png" for "PNG picture (*.png)", "txt" for
// "Data files (*.txt *.csv)", empty for "All files (*)".
std::string FilterExtension(std::string_view filter);

// path, with the filter's extension added when its file name has none ("g4" and "SVG picture
// (*.svg)" give "g4.svg"; "g4.png" stays as it is, and so does anything under "All files (*)").
std::string WithFilterExtension(const std::string& path, std::string_view filter);

}  // namespace vantrel

/*
 * The three dialog specs are function-local statics, built on the first call and then returned by
 * reference to every caller. FilterExtension reads the first pattern after a filter's last '(',
 * and WithFilterExtension appends that extension only when the typed file name has none.
 */
#include "core/dialog/FileDialogs.h"

#include "core/text/Strings.h"

namespace vantrel {

const FileDialogSpec& LoadDialog() {
    static const FileDialogSpec spec{strings::kLoadDialogTitle,
                                     {strings::kDataFilesFilter, strings::kAllFilesFilter}};
    return spec;
}

const FileDialogSpec& SaveResultsDialog() {
    static const FileDialogSpec spec{strings::kSaveResultsDialogTitle,
                                     {strings::kTextFilesFilter, strings::kAllFilesFilter},
                                     strings::kResultsFileSuffix};
    return spec;
}

const FileDialogSpec& SaveGraphDialog() {
    static const FileDialogSpec spec{strings::kSaveGraphDialogTitle,
                                     {strings::kPngFilter, strings::kSvgFilter, strings::kPdfFilter},
                                     strings::kGraphFileSuffix};
    return spec;
}

std::string FilterExtension(std::string_view filter) {
    // The last '(' is used, so brackets inside the filter's name do not hide its patterns.
    const std::size_t open = filter.rfind('(');
    if (open == std::string_view::npos) return std::string();
    const std::string_view patterns = filter.substr(open + 1);
    const std::size_t start = patterns.find_first_not_of(' ');
    // "All files (*)" leaves "*)", which does not start with "*.", so it yields no extension.
    if (start == std::string_view::npos || patterns.substr(start, 2) != "*.") return std::string();
    const std::string_view extension = patterns.substr(start + 2);
    // Cut at the first space, bracket or wildcard: "(*.txt *.csv)" gives "txt".
    return std::string(extension.substr(0, extension.find_first_of(" )*?[")));
}

std::string WithFilterExtension(const std::string& path, std::string_view filter) {
    const std::string extension = FilterExtension(filter);
    // Without any '/', npos + 1 wraps to 0, so the whole path is the file name.
    const std::size_t nameStart = path.find_last_of('/') + 1;
    // A leading dot makes a hidden name, not an extension.
    const std::size_t dot = path.rfind('.');
    // A dot in a folder name lies before nameStart and is ignored; ".hidden" has its dot at
    // nameStart, so with a PNG filter it becomes ".hidden.png".
    const bool hasExtension = dot != std::string::npos && dot > nameStart;
    // A path ending in '/' names no file and comes back unchanged.
    if (extension.empty() || hasExtension || nameStart == path.size()) return path;
    return path + "." + extension;
}

}  // namespace vantrel

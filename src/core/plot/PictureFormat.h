// Which picture a file name asks for: ".png", ".svg" or ".pdf", in any letter case.
#pragma once

#include <cctype>
#include <string>

namespace vantrel {

enum class PictureFormat { Png, Svg, Pdf, Unknown };

inline PictureFormat PictureFormatOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return PictureFormat::Unknown;
    std::string ext = path.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == "png") return PictureFormat::Png;
    if (ext == "svg") return PictureFormat::Svg;
    if (ext == "pdf") return PictureFormat::Pdf;
    return PictureFormat::Unknown;
}

}  // namespace vantrel

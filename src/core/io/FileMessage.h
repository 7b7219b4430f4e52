// "Couldn't open file" and "Couldn't write file" with the file's name and the system's reason:
// "Couldn't open file\n/home/me/data.txt: Permission denied".
#pragma once

#include <string>

namespace vantrel {

// The reason is the system's text for errorNumber.
std::string FileMessage(const char* what, const std::string& path, int errorNumber);
std::string FileMessage(const char* what, const std::string& path, const char* reason);

}  // namespace vantrel

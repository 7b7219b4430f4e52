#include "core/io/FileMessage.h"

#include <cstring>

#include "core/text/MessageFormat.h"
#include "core/text/Strings.h"

namespace vantrel {

std::string FileMessage(const char* what, const std::string& path, int errorNumber) {
    // The GNU strerror_r: thread-safe, as the batch program reads files in parallel.
    char buffer[256];
    return FileMessage(what, path, strerror_r(errorNumber, buffer, sizeof buffer));
}

std::string FileMessage(const char* what, const std::string& path, const char* reason) {
    return FormatMessage(strings::kFileAndReason, what, path.c_str(), reason);
}

}  // namespace vantrel

// Fills a message text from Strings.h with its numbers.
#pragma once

#include <cstdio>
#include <string>

namespace vantrel {

template <typename... Args>
std::string FormatMessage(const char* format, Args... args) {
    const int length = std::snprintf(nullptr, 0, format, args...);
    if (length <= 0) return std::string();
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, args...);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

}  // namespace vantrel

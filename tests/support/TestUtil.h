// Small helpers shared by the dialog engine's tests.
#pragma once

#include <string>
#include <vector>

#include "core/io/LoadOutcome.h"

namespace vantrel::test {

inline std::vector<std::string> Texts(const std::vector<UserMessage>& messages) {
    std::vector<std::string> texts;
    for (const UserMessage& message : messages) texts.push_back(message.text);
    return texts;
}

// n lines "i i" (i = 1..n), each ended by a line feed.
inline std::string NumberedLines(int n) {
    std::string text;
    for (int i = 1; i <= n; ++i) text += std::to_string(i) + " " + std::to_string(i) + "\n";
    return text;
}

}  // namespace vantrel::test

// The data-file reader and the paste parser as they were before the line-by-line reader: the
// reference the new reader is compared with on every fixture and seed file. Kept as they were,
// quirks included (a stream of numbers that ignores lines, 9999-character pieces, at most 9999
// points).
#pragma once

#include <cstdio>
#include <string_view>

#include "core/io/LoadOutcome.h"
#include "core/io/PasteParser.h"

namespace vantrel::present {

inline constexpr int kMaxPoints = 9999;
inline constexpr int kLinePieceLength = 9999;

LoadOutcome ReadDataFile(std::FILE* stream);
LoadOutcome ReadDataText(std::string_view content);
int CountNumbers(std::string_view text);
bool TakeNumber(std::string_view& text, double& value);
LoadOutcome ParsePaste(ClipboardStatus status, std::string_view text);

}  // namespace vantrel::present

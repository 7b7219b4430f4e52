// The paste parser on any text, with each clipboard outcome.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/io/DataFileReader.h"
#include "core/io/PasteParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantrel;
    if (size == 0) return 0;
    // The first byte picks the clipboard outcome, one of four by its value mod 4 (byte 6 gives 2),
    // and the remaining bytes are the text.
    const ClipboardStatus status = static_cast<ClipboardStatus>(data[0] % 4);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const LoadOutcome outcome = ParsePaste(status, text);
    // X and Y must pair up whatever the status.
    if (outcome.x.size() != outcome.y.size()) std::abort();
    switch (outcome.status) {
        case LoadStatus::Loaded:
            // A load has at least two points and no more than kMaxWindowPoints.
            if (outcome.x.size() < 2 || outcome.x.size() > static_cast<std::size_t>(kMaxWindowPoints))
                std::abort();
            for (std::size_t i = 0; i < outcome.x.size(); ++i) {
                // No NaN or infinity ever reaches the loaded points.
                if (!std::isfinite(outcome.x[i]) || !std::isfinite(outcome.y[i])) std::abort();
            }
            // Where a file with the same text loads too, it gives the same points to the bit.
            if (status == ClipboardStatus::TextOk && text.find('\0') == std::string_view::npos) {
                // memcmp compares bit patterns, so even 0.0 against -0.0 would count as a
                // difference; a file read that refuses the text is allowed.
                const LoadOutcome file = ReadDataText(text);
                if (file.status == LoadStatus::Loaded &&
                    (file.x.size() != outcome.x.size() ||
                     std::memcmp(file.x.data(), outcome.x.data(), file.x.size() * sizeof(double)) != 0 ||
                     std::memcmp(file.y.data(), outcome.y.data(), file.y.size() * sizeof(double)) != 0))
                    std::abort();
            }
            break;
        case LoadStatus::Failed:
            // A failure holds no points and at least one message.
            if (!outcome.x.empty() || outcome.messages.empty()) std::abort();
            break;
        case LoadStatus::Unchanged:
            // Only the CouldntAttach outcome may leave the data unchanged.
            if (status != ClipboardStatus::CouldntAttach) std::abort();
            break;
    }
    return 0;
}

// The paste parser on any text, with each clipboard outcome.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/io/PasteParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantrel;
    if (size == 0) return 0;
    const ClipboardStatus status = static_cast<ClipboardStatus>(data[0] % 4);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const LoadOutcome outcome = ParsePaste(status, text);
    if (outcome.x.size() != outcome.y.size()) std::abort();
    switch (outcome.status) {
        case LoadStatus::Loaded:
            if (outcome.x.size() < 2 || outcome.x.size() > static_cast<std::size_t>(kMaxWindowPoints))
                std::abort();
            for (std::size_t i = 0; i < outcome.x.size(); ++i) {
                // Single precision: every value is a float widened.
                if (!std::isfinite(outcome.x[i]) ||
                    static_cast<double>(static_cast<float>(outcome.x[i])) != outcome.x[i])
                    std::abort();
            }
            break;
        case LoadStatus::Failed:
            if (!outcome.x.empty() || outcome.messages.empty()) std::abort();
            break;
        case LoadStatus::Unchanged:
            if (status != ClipboardStatus::CouldntAttach) std::abort();
            break;
    }
    return 0;
}

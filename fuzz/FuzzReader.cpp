// The data-file reader on any bytes: no crash, no leak, no undefined behaviour, and an outcome
// that keeps its promises.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/io/DataFileReader.h"
#include "core/io/ResultsText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantrel;
    const LoadOutcome outcome = ReadDataText(std::string_view(reinterpret_cast<const char*>(data), size));
    if (outcome.x.size() != outcome.y.size()) std::abort();
    if (outcome.status == LoadStatus::Loaded) {
        if (outcome.x.empty() || outcome.x.size() > static_cast<std::size_t>(kMaxPoints)) std::abort();
        if (outcome.messages.size() > 1) std::abort();  // at most the sort hint
        const std::string text = ResultsText(static_cast<int>(outcome.x.size()), outcome.x.data(),
                                             outcome.y.data(), outcome.y.data(), LineEnd::CrLf);
        if (text.find("-nan") != std::string::npos) std::abort();
    } else {
        if (!outcome.x.empty() || outcome.messages.empty()) std::abort();
    }
    return 0;
}

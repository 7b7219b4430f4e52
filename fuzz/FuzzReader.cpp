// The data-file reader on any bytes: no crash, no leak, no undefined behaviour, and an outcome
// that keeps its promises. The same bytes read as a stream give the same outcome as in memory.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/io/DataFileReader.h"
#include "core/io/ResultsText.h"

namespace {

bool SameOutcome(const vantrel::LoadOutcome& a, const vantrel::LoadOutcome& b) {
    return a.status == b.status && a.x == b.x && a.y == b.y && a.messages == b.messages &&
           a.columnNames == b.columnNames;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantrel;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const LoadOutcome outcome = ReadDataText(text);
    if (outcome.x.size() != outcome.y.size()) std::abort();
    if (outcome.status == LoadStatus::Loaded) {
        if (outcome.x.empty() || outcome.x.size() > static_cast<std::size_t>(kMaxWindowPoints)) std::abort();
        if (outcome.messages.size() > 1) std::abort();  // at most the sort hint
        for (std::size_t i = 0; i < outcome.x.size(); ++i) {
            if (!std::isfinite(outcome.x[i]) || !std::isfinite(outcome.y[i])) std::abort();
        }
        const std::string results = ResultsText(static_cast<int>(outcome.x.size()), outcome.x.data(),
                                                outcome.y.data(), outcome.y.data(), LineEnd::CrLf);
        if (results.find("-nan") != std::string::npos) std::abort();
    } else {
        if (!outcome.x.empty() || outcome.messages.empty()) std::abort();
    }

    std::FILE* stream = size == 0 ? std::tmpfile() : fmemopen(const_cast<std::uint8_t*>(data), size, "r");
    if (stream == nullptr) return 0;
    const LoadOutcome streamed = ReadDataStream(stream);
    std::fclose(stream);
    if (!SameOutcome(outcome, streamed)) std::abort();
    return 0;
}

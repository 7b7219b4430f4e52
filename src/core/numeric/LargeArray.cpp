#include "core/numeric/LargeArray.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace vantrel {

namespace {

constexpr std::size_t kLargePageBytes = std::size_t{2} << 20;  // below this, no large page fits
// What the C library adds to a block it maps on its own, rounding included: a block that comes
// to a whole number of large pages with it is mapped on a large-page boundary by the system,
// so that every large page of it can be one.
constexpr std::size_t kBlockHeaderBytes = 4 * sizeof(std::size_t);

}  // namespace

void PreferLargePages(void* data, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    if (bytes < kLargePageBytes) return;
    // The advice only changes how pages not yet touched are backed, so the pages at both ends
    // may be shared with the neighbours' memory.
    static const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t begin = start / page * page;
    const std::uintptr_t end = (start + bytes + page - 1) / page * page;
    madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

void ReserveLarge(std::vector<double>& values, std::size_t n) {
    if (n <= values.capacity()) return;
    std::size_t bytes = n * sizeof(double);
    if (bytes >= kLargePageBytes) {
        bytes = (bytes + kBlockHeaderBytes + kLargePageBytes - 1) / kLargePageBytes * kLargePageBytes -
                kBlockHeaderBytes;
    }
    values.reserve(bytes / sizeof(double));
    PreferLargePages(values.data(), values.capacity() * sizeof(double));
}

void ResizeLarge(std::vector<double>& values, std::size_t n) {
    values.clear();
    ReserveLarge(values, n);
    values.resize(n);
}

}  // namespace vantrel

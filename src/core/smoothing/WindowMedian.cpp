#include "core/smoothing/WindowMedian.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/numeric/Vec.h"

namespace vantrel::smoothing_detail {

namespace {

struct Pair {
    unsigned char lo;
    unsigned char hi;
};

// Batcher's odd-even merge sort as a fixed list of compare-exchange pairs for n = 2^k inputs.
template <typename Visit>
constexpr void ForEachPair(std::size_t n, Visit visit) {
    for (std::size_t p = 1; p < n; p += p)
        for (std::size_t k = p; k > 0; k /= 2)
            for (std::size_t j = k % p; j + k < n; j += k + k)
                for (std::size_t i = 0; i < k && i + j + k < n; ++i)
                    if ((i + j) / (p + p) == (i + j + k) / (p + p)) visit(i + j, i + j + k);
}

constexpr std::size_t PairCount(std::size_t n) {
    std::size_t count = 0;
    ForEachPair(n, [&](std::size_t, std::size_t) { ++count; });
    return count;
}

template <std::size_t N>
constexpr auto MakeNetwork() {
    std::array<Pair, PairCount(N)> pairs{};
    std::size_t at = 0;
    ForEachPair(N, [&](std::size_t a, std::size_t b) {
        pairs[at++] = Pair{static_cast<unsigned char>(a), static_cast<unsigned char>(b)};
    });
    return pairs;
}

constexpr auto kNetwork8 = MakeNetwork<8>();
constexpr auto kNetwork16 = MakeNetwork<16>();

inline void CompareExchange(double& lo, double& hi) {
    const double a = lo;
    const double b = hi;
    lo = b < a ? b : a;
    hi = b < a ? a : b;
}

// The network unrolled at compile time, so the values stay in registers.
template <const auto& Network, std::size_t... I>
void RunNetwork(double* a, std::index_sequence<I...>) {
    (CompareExchange(a[Network[I].lo], a[Network[I].hi]), ...);
}

template <std::size_t N, const auto& Network>
double SortedMiddle(const double* values, std::size_t n) {
    // Padding with +inf leaves the n smallest in front, so the middle of the n is unchanged.
    double a[N];
    for (std::size_t i = 0; i < n; ++i) a[i] = values[i];
    for (std::size_t i = n; i < N; ++i) a[i] = std::numeric_limits<double>::infinity();
    RunNetwork<Network>(a, std::make_index_sequence<Network.size()>{});
    return a[n / 2];
}

#if defined(__SSE2__)
// Two windows through one network, one in each lane: minpd/maxpd pick exactly what the scalar
// compare-exchange picks.
inline void CompareExchange(__m128d& lo, __m128d& hi) {
    const __m128d a = lo;
    const __m128d b = hi;
    lo = _mm_min_pd(b, a);
    hi = _mm_max_pd(a, b);
}

template <const auto& Network, std::size_t... I>
void RunNetwork(__m128d* a, std::index_sequence<I...>) {
    (CompareExchange(a[Network[I].lo], a[Network[I].hi]), ...);
}

template <std::size_t N, const auto& Network>
void SortedMiddles(const double* values0, const double* values1, std::size_t n, double& middle0,
                   double& middle1) {
    __m128d a[N];
    for (std::size_t i = 0; i < n; ++i) a[i] = _mm_set_pd(values1[i], values0[i]);
    for (std::size_t i = n; i < N; ++i) a[i] = _mm_set1_pd(std::numeric_limits<double>::infinity());
    RunNetwork<Network>(a, std::make_index_sequence<Network.size()>{});
    middle0 = _mm_cvtsd_f64(a[n / 2]);
    middle1 = _mm_cvtsd_f64(_mm_unpackhi_pd(a[n / 2], a[n / 2]));
}
#endif

// Band width aimed at so that a neighbouring window's median still falls inside it while
// the selection inside the band stays a small fraction of the window.
std::size_t TargetBandCount(std::size_t n) { return 8 + n / 64; }

constexpr double kFirstRelativeWidth = 0.02;
constexpr double kMissWidening = 4.0;
constexpr double kLeastAdjustment = 0.25;
constexpr double kMostAdjustment = 4.0;

}  // namespace

double NetworkMedian(const double* values, std::size_t n) {
    if (n <= 8) return SortedMiddle<8, kNetwork8>(values, n);
    return SortedMiddle<16, kNetwork16>(values, n);
}

void NetworkMedians(const double* values0, const double* values1, std::size_t n, double& median0,
                    double& median1) {
#if defined(__SSE2__)
    if (n <= 8)
        SortedMiddles<8, kNetwork8>(values0, values1, n, median0, median1);
    else
        SortedMiddles<16, kNetwork16>(values0, values1, n, median0, median1);
#else
    median0 = NetworkMedian(values0, n);
    median1 = NetworkMedian(values1, n);
#endif
}

void BandMedian::Reserve(std::size_t n) {
    if (band_.size() < n) band_.resize(n);
    if (work_.size() < n) work_.resize(n);
}

double BandMedian::Finish(const double* values, std::size_t n, std::size_t below, std::size_t inBand) {
    const std::size_t k = n / 2 + 1;
    double median;
    if (valid_ && below < k && k <= below + inBand) {
        median = SelectKth(band_.data(), inBand, k - below);
        const double adjust = static_cast<double>(TargetBandCount(n)) / static_cast<double>(inBand);
        halfWidth_ *= std::clamp(adjust, kLeastAdjustment, kMostAdjustment);
    } else {
        std::copy(values, values + n, work_.begin());
        median = SelectKth(work_.data(), n, k);
        const double fresh = std::fabs(median) * kFirstRelativeWidth;
        halfWidth_ = valid_ ? std::max(halfWidth_ * kMissWidening, fresh) : fresh;
    }
    centre_ = median;
    valid_ = std::isfinite(median) && std::isfinite(halfWidth_);
    return median;
}

double WindowMedianOf(const double* values, std::size_t n, const BandCounts& counts, bool anyNaN,
                      BandMedian& guess) {
    if (anyNaN) {
        // Selection among NaNs depends on the order of the work; make it exactly Median's.
        std::copy(values, values + n, guess.Work());
        return MedianInPlace(guess.Work(), n);
    }
    if (n <= kNetworkWindow) return NetworkMedian(values, n);
    return guess.Finish(values, n, counts.below, counts.inBand);
}

}  // namespace vantrel::smoothing_detail

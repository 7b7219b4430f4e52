// The median of a window's absolute residuals, selected cheaply but always equal to
// Median() of the same values.
#pragma once

#include <array>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

namespace vantrel::smoothing_detail {

// Windows up to this length take their median from a sorting network.
inline constexpr std::size_t kNetworkWindow = 16;
// Bands up to this many values that hold their lanes' medians are sorted side by side by one
// network (a band's buffer has room to read this many).
inline constexpr std::size_t kNetworkBand = 32;

// Median of n <= kNetworkWindow values without NaN (values is not changed).
double NetworkMedian(const double* values, std::size_t n);

// Batcher's odd-even merge sort as a fixed list of compare-exchange pairs for n = 2^k inputs.
struct NetworkPair {
    unsigned char lo;
    unsigned char hi;
};

template <typename Visit>
constexpr void ForEachNetworkPair(std::size_t n, Visit visit) {
    for (std::size_t p = 1; p < n; p += p)
        for (std::size_t k = p; k > 0; k /= 2)
            for (std::size_t j = k % p; j + k < n; j += k + k)
                for (std::size_t i = 0; i < k && i + j + k < n; ++i)
                    if ((i + j) / (p + p) == (i + j + k) / (p + p)) visit(i + j, i + j + k);
}

constexpr std::size_t NetworkPairCount(std::size_t n) {
    std::size_t count = 0;
    ForEachNetworkPair(n, [&](std::size_t, std::size_t) { ++count; });
    return count;
}

template <std::size_t N>
constexpr auto MakeNetwork() {
    std::array<NetworkPair, NetworkPairCount(N)> pairs{};
    std::size_t at = 0;
    ForEachNetworkPair(N, [&](std::size_t a, std::size_t b) {
        pairs[at++] = NetworkPair{static_cast<unsigned char>(a), static_cast<unsigned char>(b)};
    });
    return pairs;
}

inline constexpr auto kNetwork8 = MakeNetwork<8>();
inline constexpr auto kNetwork16 = MakeNetwork<16>();
inline constexpr auto kNetwork32 = MakeNetwork<32>();

[[gnu::always_inline]] inline void CompareExchange(double& lo, double& hi) {
    const double a = lo;
    const double b = hi;
    lo = b < a ? b : a;
    hi = b < a ? a : b;
}

// The network unrolled at compile time, so the values stay in registers. T is double, or
// several windows side by side whose CompareExchange does the scalar one in every lane.
template <const auto& Network, class T, std::size_t... I>
[[gnu::always_inline]] inline void RunNetwork(T* a, std::index_sequence<I...>) {
    (CompareExchange(a[Network[I].lo], a[Network[I].hi]), ...);
}

// Element `at` of the first n of a (n <= N, room for N) sorted by the network of N values;
// padding with +inf leaves the n smallest in front, so their order is unchanged.
template <std::size_t N, const auto& Network, class T>
[[gnu::always_inline]] inline T SortedAt(T* a, std::size_t n, std::size_t at) {
    for (std::size_t i = n; i < N; ++i) a[i] = T(std::numeric_limits<double>::infinity());
    RunNetwork<Network>(a, std::make_index_sequence<Network.size()>{});
    return a[at];
}

// The k-th smallest (1-based) of a's n values, no NaN among them (a is reordered, and has room
// for 16 values): by sorting network up to 16 values, otherwise by selection.
double SelectSmall(double* a, std::size_t n, std::size_t k);

// A guess of where the next median lies, kept from one window to the next: the values are
// counted below a narrow band around the previous median and only those inside the band are
// selected. Where the band misses, the caller selects beside it (LaneBand-inl.h).
class BandMedian {
  public:
    // The buffer the passes store the band's values in (the caller's, with room for a whole
    // window and what a vector store or the band network reads past it); guesses whose medians
    // are never wanted at the same time share one.
    void UseBand(double* band) { m_band = band; }
    // Band limits for the pass that produces the values; an empty band before the first median.
    double Low() const { return m_valid ? m_centre - m_halfWidth : kEmptyLow; }
    double High() const { return m_valid ? m_centre + m_halfWidth : kEmptyHigh; }
    double* Band() { return m_band; }
    // Whether the median of n values lies in the band, given how many lay below Low() and
    // in it: FinishInBand then reads only the band.
    bool Holds(std::size_t n, std::size_t below, std::size_t inBand) const;
    // Median of n values (n odd, no NaN) whose band holds it (Holds), given how many lay below
    // Low() and the inBand values that the pass stored in Band().
    double FinishInBand(std::size_t n, std::size_t below, std::size_t inBand);
    // Takes the median of values whose band missed it, found by the caller: the next band is
    // wider, about it.
    void Missed(double median);
    // Takes the median of n values that was found in the band (Holds) of inBand values by the
    // caller, as FinishInBand does: the next band follows it.
    void Found(std::size_t n, std::size_t inBand, double median);

  private:
    static constexpr double kEmptyLow = 1.0;
    static constexpr double kEmptyHigh = 0.0;
    double* m_band = nullptr;
    double m_centre = 0.0;
    double m_halfWidth = 0.0;
    bool m_valid = false;
};

// What a pass over a window's values counted against a BandMedian's band.
struct BandCounts {
    std::size_t below = 0;   // values below Low()
    std::size_t inBand = 0;  // values in [Low(), High()], stored in Band()
};

}  // namespace vantrel::smoothing_detail

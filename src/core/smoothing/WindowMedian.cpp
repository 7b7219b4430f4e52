#include "core/smoothing/WindowMedian.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "core/numeric/Vec.h"

namespace vantrel::smoothing_detail {

namespace {

// Band width aimed at so that a neighbouring window's median still falls inside it while
// the selection inside the band stays a small fraction of the window.
std::size_t TargetBandCount(std::size_t n) { return 8 + n / 64; }

constexpr double kFirstRelativeWidth = 0.02;
constexpr double kMissWidening = 2.0;
constexpr double kLeastAdjustment = 0.25;
constexpr double kMostAdjustment = 4.0;

}  // namespace

double NetworkMedian(const double* values, std::size_t n) {
    double a[16];
    std::copy(values, values + n, a);
    if (n <= 8) return SortedAt<8, kNetwork8>(a, n, n / 2);
    return SortedAt<16, kNetwork16>(a, n, n / 2);
}

bool BandMedian::Holds(std::size_t n, std::size_t below, std::size_t inBand) const {
    const std::size_t k = n / 2 + 1;
    return m_valid && below < k && k <= below + inBand;
}

double SelectSmall(double* a, std::size_t n, std::size_t k) {
    // A short list goes through a sorting network, without the branches of a selection.
    if (n <= 8) return SortedAt<8, kNetwork8>(a, n, k - 1);
    if (n <= 16) return SortedAt<16, kNetwork16>(a, n, k - 1);
    return SelectKth(a, n, k);
}

double BandMedian::FinishInBand(std::size_t n, std::size_t below, std::size_t inBand) {
    const double median = SelectSmall(m_band, inBand, n / 2 + 1 - below);
    Found(n, inBand, median);
    return median;
}

void BandMedian::Missed(double median) {
    const double fresh = std::fabs(median) * kFirstRelativeWidth;
    m_halfWidth = m_valid ? std::max(m_halfWidth * kMissWidening, fresh) : fresh;
    m_centre = median;
    m_valid = std::isfinite(median) && std::isfinite(m_halfWidth);
}

void BandMedian::Found(std::size_t n, std::size_t inBand, double median) {
    const double adjust = static_cast<double>(TargetBandCount(n)) / static_cast<double>(inBand);
    m_halfWidth *= std::clamp(adjust, kLeastAdjustment, kMostAdjustment);
    m_centre = median;
    m_valid = std::isfinite(median) && std::isfinite(m_halfWidth);
}

}  // namespace vantrel::smoothing_detail

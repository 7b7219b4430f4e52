// The median of a window's absolute residuals, selected cheaply but always equal to
// Median() of the same values.
#pragma once

#include <cstddef>
#include <vector>

namespace vantrel::smoothing_detail {

// Windows up to this length take their median from a sorting network.
inline constexpr std::size_t kNetworkWindow = 16;

// Median of n <= kNetworkWindow values without NaN (values is not changed).
double NetworkMedian(const double* values, std::size_t n);
// The medians of two such windows of the same length at once.
void NetworkMedians(const double* values0, const double* values1, std::size_t n, double& median0,
                    double& median1);

// A guess of where the next median lies, kept from one window to the next: the values are
// counted below a narrow band around the previous median and only those inside the band are
// selected. A miss falls back to a full selection.
class BandMedian {
  public:
    void Reserve(std::size_t n);
    // Band limits for the pass that produces the values; an empty band before the first median.
    double Low() const { return valid_ ? centre_ - halfWidth_ : kEmptyLow; }
    double High() const { return valid_ ? centre_ + halfWidth_ : kEmptyHigh; }
    double* Band() { return band_.data(); }
    double* Work() { return work_.data(); }
    // Median of the n values (n odd, no NaN), given how many lay below Low() and the
    // inBand values that the pass stored in Band(). values is not changed.
    double Finish(const double* values, std::size_t n, std::size_t below, std::size_t inBand);

  private:
    static constexpr double kEmptyLow = 1.0;
    static constexpr double kEmptyHigh = 0.0;
    std::vector<double> band_;
    std::vector<double> work_;
    double centre_ = 0.0;
    double halfWidth_ = 0.0;
    bool valid_ = false;
};

}  // namespace vantrel::smoothing_detail

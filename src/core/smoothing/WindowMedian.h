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

// What a pass over a window's values counted against a BandMedian's band.
struct BandCounts {
    std::size_t below = 0;   // values below Low()
    std::size_t inBand = 0;  // values in [Low(), High()], stored in Band()
};

// Counts the values of a pass, as the pass produces them, against the band of a BandMedian.
class BandTally {
  public:
    explicit BandTally(BandMedian& guess) : low_(guess.Low()), high_(guess.High()), band_(guess.Band()) {}
    [[gnu::always_inline]] void Add(double value) {
        below_ += value < low_;
        band_[inBand_] = value;
        inBand_ += (value >= low_) & (value <= high_);
    }
    BandCounts Counts() const { return {below_, inBand_}; }

  private:
    double low_;
    double high_;
    double* band_;
    std::size_t below_ = 0;
    std::size_t inBand_ = 0;
};

// The median of a window's n values (n odd; guess reserved for n), equal to Median() of them:
// Median's own selection where a value is NaN (anyNaN), the sorting network for short windows,
// otherwise the band of the guess with the counts of the pass that produced the values.
double WindowMedianOf(const double* values, std::size_t n, const BandCounts& counts, bool anyNaN,
                      BandMedian& guess);

}  // namespace vantrel::smoothing_detail

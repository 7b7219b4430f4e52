// Vec: an owned vector of doubles with elementwise arithmetic.
//
// Short vectors (coefficients, the small systems of a local fit) live inside the object, so
// the per-window fits of the smoothers allocate nothing for them. Longer ones use the heap;
// resize() keeps the capacity, so a buffer reused across windows is allocated once.
#pragma once

#include <cstddef>
#include <initializer_list>

namespace vantrel {

class MatSlice;

class Vec {
  public:
    Vec() noexcept;
    explicit Vec(std::size_t n);               // n elements of 0.0
    Vec(std::size_t n, double value);          // n copies of value
    Vec(const double* values, std::size_t n);  // copy of n doubles
    Vec(const MatSlice& view);                 // copy of a view's elements, in view order
    Vec(std::initializer_list<double> values);
    Vec(const Vec& other);
    Vec(Vec&& other) noexcept;  // leaves other empty
    Vec& operator=(const Vec& other);
    Vec& operator=(Vec&& other) noexcept;  // leaves other empty
    ~Vec();

    std::size_t size() const noexcept { return m_size; }
    bool empty() const noexcept { return m_size == 0; }
    double operator[](std::size_t i) const noexcept { return m_data[i]; }
    double& operator[](std::size_t i) noexcept { return m_data[i]; }
    const double* data() const noexcept { return m_data; }
    double* data() noexcept { return m_data; }
    const double* begin() const noexcept { return m_data; }
    const double* end() const noexcept { return m_data + m_size; }
    double* begin() noexcept { return m_data; }
    double* end() noexcept { return m_data + m_size; }

    // New length; existing elements are kept, new ones are 0.0. Never gives back capacity.
    void resize(std::size_t n);
    // n copies of value, reusing the storage when it is large enough.
    void assign(std::size_t n, double value);
    // A copy of n doubles, reusing the storage when it is large enough.
    void assign(const double* values, std::size_t n);

  private:
    static constexpr std::size_t kInlineCapacity = 8;
    void reserveDiscard(std::size_t n);

    double* m_data;
    std::size_t m_size;
    std::size_t m_capacity;
    double m_inline[kInlineCapacity];
};

// Elementwise operations return a new Vec of the length of the first operand; the second
// operand must be at least as long. No operation checks lengths.
Vec operator+(const Vec& a, const Vec& b);
Vec operator-(const Vec& a, const Vec& b);
Vec operator*(const Vec& a, const Vec& b);
Vec operator+(const Vec& a, double s);
Vec operator-(const Vec& a, double s);
Vec operator-(double s, const Vec& a);
Vec operator*(const Vec& a, double s);
Vec operator/(const Vec& a, double s);

Vec pow(const Vec& a, double s);  // element i raised to the power s (std::pow)
Vec sqrt(const Vec& a);
Vec apply(const Vec& a, double (*f)(double));  // e.g. apply(v, std::fabs)

// Sum in index order from element 0; 0.0 for an empty Vec.
double sum(const Vec& a);
// Smallest and largest element, scanning from element 0 and replacing only on a strict
// comparison (so a NaN in element 0 stays, NaNs after it are passed over); NaN when empty.
double min(const Vec& a);
double max(const Vec& a);

// k-th smallest (k counted from 1) of n values by quickselect with a median-of-three pivot;
// reorders values. NaN for n = 0; k outside 1..n is taken as the nearest end.
double SelectKth(double* values, std::size_t n, std::size_t k);
// Median of n values, the mean of the two middle ones for even n; reorders values.
double MedianInPlace(double* values, std::size_t n);
// Median of a; a is unchanged. NaN for an empty Vec.
double Median(const Vec& a);
// The same, selecting in the caller's buffer (resized to a's length) instead of a fresh copy.
double Median(const Vec& a, Vec& work);

}  // namespace vantrel

/*
 * A vector of doubles with small-buffer storage. Up to kInlineCapacity values live in m_inline,
 * and larger sizes take a heap array instead. Each member tells which storage is in use by
 * comparing m_data with m_inline, and frees only a heap array. reserveDiscard grows the storage
 * without keeping its contents, while resize keeps them; assign and the constructors build on
 * these. Free functions add element-wise arithmetic, sum, min, max and a quickselect median that
 * reorders its input.
 */
#include "core/numeric/Vec.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "core/numeric/Mat.h"

namespace vantrel {

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
}

// Every other constructor delegates here, so m_data points at m_inline before any storage is
// chosen.
Vec::Vec() noexcept : m_data(m_inline), m_size(0), m_capacity(kInlineCapacity), m_inline() {}

Vec::Vec(std::size_t n) : Vec() { assign(n, 0.0); }

Vec::Vec(std::size_t n, double value) : Vec() { assign(n, value); }

Vec::Vec(const double* values, std::size_t n) : Vec() { assign(values, n); }

Vec::Vec(const MatSlice& view) : Vec() {
    reserveDiscard(view.size());
    m_size = view.size();
    for (std::size_t i = 0; i < m_size; ++i) m_data[i] = view[i];
}

Vec::Vec(std::initializer_list<double> values) : Vec() { assign(values.begin(), values.size()); }

Vec::Vec(const Vec& other) : Vec() { assign(other.m_data, other.m_size); }

// Starting from the empty inline state means move assignment has no heap array of this object to
// free.
Vec::Vec(Vec&& other) noexcept : Vec() { *this = std::move(other); }

Vec& Vec::operator=(const Vec& other) {
    if (this != &other) assign(other.m_data, other.m_size);
    return *this;
}

Vec& Vec::operator=(Vec&& other) noexcept {
    if (this == &other) return *this;
    if (other.m_data == other.m_inline) {
        // Inline storage cannot be handed over; short vectors are cheap to copy.
        if (m_data != m_inline) {
            delete[] m_data;
            m_data = m_inline;
            m_capacity = kInlineCapacity;
        }
        // A source that uses inline storage holds at most kInlineCapacity values, so they fit this
        // object's inline buffer.
        std::memcpy(m_inline, other.m_inline, other.m_size * sizeof(double));
        m_size = other.m_size;
    } else {
        if (m_data != m_inline) delete[] m_data;
        m_data = other.m_data;
        m_size = other.m_size;
        m_capacity = other.m_capacity;
        // The heap array changes owner; other is reset to inline storage so that its destructor
        // frees nothing.
        other.m_data = other.m_inline;
        other.m_capacity = kInlineCapacity;
    }
    other.m_size = 0;
    return *this;
}

Vec::~Vec() {
    if (m_data != m_inline) delete[] m_data;
}

// Growing throws the old contents away, and capacity never shrinks; callers then overwrite all n
// values.
void Vec::reserveDiscard(std::size_t n) {
    if (n <= m_capacity) return;
    double* fresh = new double[n];
    if (m_data != m_inline) delete[] m_data;
    m_data = fresh;
    m_capacity = n;
}

// Keeps the first min(size, n) values and zeroes the new ones: size 3 resized to 5 gains two
// zeros.
void Vec::resize(std::size_t n) {
    if (n > m_capacity) {
        double* fresh = new double[n];
        if (m_size > 0) std::memcpy(fresh, m_data, m_size * sizeof(double));
        if (m_data != m_inline) delete[] m_data;
        m_data = fresh;
        m_capacity = n;
    }
    for (std::size_t i = m_size; i < n; ++i) m_data[i] = 0.0;
    m_size = n;
}

void Vec::assign(std::size_t n, double value) {
    reserveDiscard(n);
    m_size = n;
    for (std::size_t i = 0; i < n; ++i) m_data[i] = value;
}

void Vec::assign(const double* values, std::size_t n) {
    if (values >= m_data && values < m_data + m_size) {
        // A stretch of this Vec itself: it already fits, and may overlap.
        std::memmove(m_data, values, n * sizeof(double));
        m_size = n;
        return;
    }
    // reserveDiscard may free m_data, which is why a source inside this Vec returned early above.
    reserveDiscard(n);
    m_size = n;
    if (n > 0) std::memcpy(m_data, values, n * sizeof(double));
}

namespace {

// The result has a's size, so the binary operators read b at a's positions only.
template <class Op>
Vec Elementwise(const Vec& a, Op op) {
    Vec r(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) r[i] = op(a[i], i);
    return r;
}

}  // namespace

Vec operator+(const Vec& a, const Vec& b) {
    return Elementwise(a, [&](double v, std::size_t i) { return v + b[i]; });
}
Vec operator-(const Vec& a, const Vec& b) {
    return Elementwise(a, [&](double v, std::size_t i) { return v - b[i]; });
}
Vec operator*(const Vec& a, const Vec& b) {
    return Elementwise(a, [&](double v, std::size_t i) { return v * b[i]; });
}
Vec operator+(const Vec& a, double s) {
    return Elementwise(a, [s](double v, std::size_t) { return v + s; });
}
Vec operator-(const Vec& a, double s) {
    return Elementwise(a, [s](double v, std::size_t) { return v - s; });
}
Vec operator-(double s, const Vec& a) {
    return Elementwise(a, [s](double v, std::size_t) { return s - v; });
}
Vec operator*(const Vec& a, double s) {
    return Elementwise(a, [s](double v, std::size_t) { return v * s; });
}
Vec operator/(const Vec& a, double s) {
    return Elementwise(a, [s](double v, std::size_t) { return v / s; });
}

Vec pow(const Vec& a, double s) {
    return Elementwise(a, [s](double v, std::size_t) { return std::pow(v, s); });
}
Vec sqrt(const Vec& a) {
    return Elementwise(a, [](double v, std::size_t) { return std::sqrt(v); });
}
Vec apply(const Vec& a, double (*f)(double)) {
    return Elementwise(a, [f](double v, std::size_t) { return f(v); });
}

double sum(const Vec& a) {
    double s = 0.0;
    for (double v : a) s += v;
    return s;
}

// Empty gives NaN. A NaN at a[0] is returned, but later NaNs are passed over because comparisons
// with NaN are false.
double min(const Vec& a) {
    if (a.empty()) return kNaN;
    double m = a[0];
    for (double v : a)
        if (v < m) m = v;
    return m;
}

double max(const Vec& a) {
    if (a.empty()) return kNaN;
    double m = a[0];
    for (double v : a)
        if (v > m) m = v;
    return m;
}

// Quickselect with 1-based k clamped to [1, n]. It reorders arr so that arr[k-1] holds the k-th
// smallest value; for {5, 1, 4} with k = 2 the result is 4.
double SelectKth(double* arr, std::size_t n, std::size_t k) {
    if (n == 0) return kNaN;
    if (k < 1) k = 1;
    if (k > n) k = n;
    const std::size_t target = k - 1;
    std::size_t l = 0;
    std::size_t ir = n - 1;
    for (;;) {
        // With one or two values left, ordering the pair settles the answer.
        if (ir <= l + 1) {
            if (ir == l + 1 && arr[ir] < arr[l]) std::swap(arr[l], arr[ir]);
            return arr[target];
        }
        const std::size_t mid = l + (ir - l) / 2;
        std::swap(arr[mid], arr[l + 1]);
        // Median of three: afterwards arr[l] and arr[ir] bound the scans below (NaN stops them too).
        if (arr[l] > arr[ir]) std::swap(arr[l], arr[ir]);
        if (arr[l + 1] > arr[ir]) std::swap(arr[l + 1], arr[ir]);
        if (arr[l] > arr[l + 1]) std::swap(arr[l], arr[l + 1]);
        std::size_t i = l + 1;
        std::size_t j = ir;
        const double a = arr[l + 1];
        for (;;) {
            do ++i;
            while (i < ir && arr[i] < a);
            do --j;
            while (j > l && arr[j] > a);
            if (j < i) break;
            std::swap(arr[i], arr[j]);
        }
        arr[l + 1] = arr[j];
        arr[j] = a;
        // j is the pivot's final place, and the search keeps the side holding target. When j ==
        // target both bounds move, and the next pass returns arr[target].
        if (j >= target) ir = j - 1;
        if (j <= target) l = i;
    }
}

double MedianInPlace(double* values, std::size_t n) {
    if (n == 0) return kNaN;
    // For odd n the middle is the (n/2 + 1)-th smallest. For even n the two middle values are
    // averaged: n = 4 averages the 2nd and 3rd smallest.
    if (n % 2 == 1) return SelectKth(values, n, n / 2 + 1);
    const double lower = SelectKth(values, n, n / 2);
    const double upper = SelectKth(values, n, n / 2 + 1);
    return (lower + upper) * 0.5;
}

double Median(const Vec& a) {
    // Works on a copy so a keeps its order.
    Vec work(a);
    return MedianInPlace(work.data(), work.size());
}

double Median(const Vec& a, Vec& work) {
    // The caller's work buffer is reused, so it allocates only when a is larger than work's
    // capacity.
    work.assign(a.data(), a.size());
    return MedianInPlace(work.data(), work.size());
}

}  // namespace vantrel

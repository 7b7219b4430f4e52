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

Vec::Vec() noexcept : data_(inline_), size_(0), capacity_(kInlineCapacity), inline_() {}

Vec::Vec(std::size_t n) : Vec() { assign(n, 0.0); }

Vec::Vec(std::size_t n, double value) : Vec() { assign(n, value); }

Vec::Vec(const double* values, std::size_t n) : Vec() { assign(values, n); }

Vec::Vec(const MatSlice& view) : Vec() {
    reserveDiscard(view.size());
    size_ = view.size();
    for (std::size_t i = 0; i < size_; ++i) data_[i] = view[i];
}

Vec::Vec(std::initializer_list<double> values) : Vec() { assign(values.begin(), values.size()); }

Vec::Vec(const Vec& other) : Vec() { assign(other.data_, other.size_); }

Vec::Vec(Vec&& other) noexcept : Vec() { *this = std::move(other); }

Vec& Vec::operator=(const Vec& other) {
    if (this != &other) assign(other.data_, other.size_);
    return *this;
}

Vec& Vec::operator=(Vec&& other) noexcept {
    if (this == &other) return *this;
    if (other.data_ == other.inline_) {
        // Inline storage cannot be handed over; short vectors are cheap to copy.
        if (data_ != inline_) {
            delete[] data_;
            data_ = inline_;
            capacity_ = kInlineCapacity;
        }
        std::memcpy(inline_, other.inline_, other.size_ * sizeof(double));
        size_ = other.size_;
    } else {
        if (data_ != inline_) delete[] data_;
        data_ = other.data_;
        size_ = other.size_;
        capacity_ = other.capacity_;
        other.data_ = other.inline_;
        other.capacity_ = kInlineCapacity;
    }
    other.size_ = 0;
    return *this;
}

Vec::~Vec() {
    if (data_ != inline_) delete[] data_;
}

void Vec::reserveDiscard(std::size_t n) {
    if (n <= capacity_) return;
    double* fresh = new double[n];
    if (data_ != inline_) delete[] data_;
    data_ = fresh;
    capacity_ = n;
}

void Vec::resize(std::size_t n) {
    if (n > capacity_) {
        double* fresh = new double[n];
        if (size_ > 0) std::memcpy(fresh, data_, size_ * sizeof(double));
        if (data_ != inline_) delete[] data_;
        data_ = fresh;
        capacity_ = n;
    }
    for (std::size_t i = size_; i < n; ++i) data_[i] = 0.0;
    size_ = n;
}

void Vec::assign(std::size_t n, double value) {
    reserveDiscard(n);
    size_ = n;
    for (std::size_t i = 0; i < n; ++i) data_[i] = value;
}

void Vec::assign(const double* values, std::size_t n) {
    if (values >= data_ && values < data_ + size_) {
        // A stretch of this Vec itself: it already fits, and may overlap.
        std::memmove(data_, values, n * sizeof(double));
        size_ = n;
        return;
    }
    reserveDiscard(n);
    size_ = n;
    if (n > 0) std::memcpy(data_, values, n * sizeof(double));
}

namespace {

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

double SelectKth(double* arr, std::size_t n, std::size_t k) {
    if (n == 0) return kNaN;
    if (k < 1) k = 1;
    if (k > n) k = n;
    const std::size_t target = k - 1;
    std::size_t l = 0;
    std::size_t ir = n - 1;
    for (;;) {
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
        if (j >= target) ir = j - 1;
        if (j <= target) l = i;
    }
}

double MedianInPlace(double* values, std::size_t n) {
    if (n == 0) return kNaN;
    if (n % 2 == 1) return SelectKth(values, n, n / 2 + 1);
    const double lower = SelectKth(values, n, n / 2);
    const double upper = SelectKth(values, n, n / 2 + 1);
    return (lower + upper) * 0.5;
}

double Median(const Vec& a) {
    Vec work(a);
    return MedianInPlace(work.data(), work.size());
}

double Median(const Vec& a, Vec& work) {
    work.assign(a.data(), a.size());
    return MedianInPlace(work.data(), work.size());
}

}  // namespace vantrel

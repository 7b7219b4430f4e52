// Mat: a dense matrix of doubles stored by rows, whose storage block is shared between copies
// and copied on the first write; MatSlice, a strided view of a row, column or diagonal.
//
// Released blocks go to a four-slot cache and are handed to the next matrix of the same shape
// made by a copy-on-write or a product, for as long as some matrix stays alive in between.
// The cache belongs to the thread: the smoother runs on both cores, and each keeps its own.
#pragma once

#include <cmath>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "core/numeric/Vec.h"

namespace vantrel {

// Smallest pivot magnitude that Invert accepts (absolute, not scaled by the entries).
inline constexpr double kPivotTolerance = 2.220446049250313e-12;

struct MatBlock;

class Mat {
  public:
    Mat() noexcept;                         // 0 x 0, no storage
    Mat(int rows, int cols, double value);  // always a fresh block, never from the cache
    Mat(const Mat& other) noexcept;         // shares the block
    Mat(Mat&& other) noexcept;
    Mat& operator=(const Mat& other) noexcept;
    Mat& operator=(Mat&& other) noexcept;
    ~Mat();

    // A rows x cols matrix whose block comes from the storage cache when one of that shape is
    // there. Its elements hold whatever the block held: the caller writes all of them first.
    static Mat Uninitialised(int rows, int cols);

    int Rows() const noexcept;
    int Cols() const noexcept;
    // Reads never copy.
    double operator()(int r, int c) const noexcept;
    // Writes make the handle unique first.
    void Set(int r, int c, double value);
    double& At(int r, int c);

    // Gauss-Jordan inversion in place with row pivoting; false when the largest available
    // pivot is below kPivotTolerance (the matrix then keeps its partly reduced state).
    bool Invert();

    MatSlice Row(int r);
    MatSlice Column(int c);
    MatSlice Diagonal();

    // Whether the two handles share one block (for checking copy on write).
    bool SharesStorageWith(const Mat& other) const noexcept {
        return m_block != nullptr && m_block == other.m_block;
    }
    // Give this handle its own block if it shares one.
    void MakeUnique();

    const double* data() const noexcept;

  private:
    friend class MatSlice;
    friend Mat operator*(const Mat& a, const Mat& b);
    explicit Mat(MatBlock* block) noexcept : m_block(block) {}
    double* mutableData();

    MatBlock* m_block;
};

// Product: a.Rows() x b.Cols(); a.Cols() must equal b.Rows() (not tested). Each element is
// summed from 0.0 in ascending inner index. The result block comes from the storage cache.
Mat operator*(const Mat& a, const Mat& b);

// A view {matrix, start, count, stride} into a matrix the caller keeps alive.
class MatSlice {
  public:
    MatSlice(Mat& mat, std::size_t start, std::size_t count, std::size_t stride) noexcept
        : m_mat(&mat), m_start(start), m_count(count), m_stride(stride) {}
    MatSlice(const MatSlice&) = default;
    MatSlice& operator=(const MatSlice&) = delete;

    std::size_t size() const noexcept { return m_count; }
    double operator[](std::size_t i) const noexcept;

    // Writes element i of values to view element i, after making the matrix unique.
    MatSlice& operator=(const Vec& values);
    // Exchanges the first min(count, other.count) elements of the two views; both may lie in
    // the same matrix (exchanging two rows).
    void Swap(MatSlice& other);
    void Swap(MatSlice&& other) { Swap(other); }

  private:
    Mat* m_mat;
    std::size_t m_start;
    std::size_t m_count;
    std::size_t m_stride;
};

// Gauss-Jordan inversion of an n x n row-major array in place, the kernel of Mat::Invert, for
// callers that keep their small systems on the stack.
bool InvertInPlace(double* a, int n);

namespace detail {

// Row exchanges during the elimination permuted the columns of the inverse; put them back in
// ascending order of column. T is double, or a pair of lanes inverted side by side.
template <class T, class Size>
void UndoColumnExchanges(T* a, Size n, int* perm) {
    for (int j = 0; j < n; ++j) {
        if (perm[j] == j) continue;
        int l = j + 1;
        while (l < n && perm[l] != j) ++l;
        if (l == n) continue;
        for (int r = 0; r < n; ++r) std::swap(a[r * n + j], a[r * n + l]);
        std::swap(perm[j], perm[l]);
    }
}

// The elimination itself; Size is int, or std::integral_constant for a size known at compile
// time (the same steps in the same order, unrolled).
template <class Size>
bool GaussJordan(double* a, Size n, int* perm) {
    for (int i = 0; i < n; ++i) perm[i] = i;
    for (int k = 0; k < n; ++k) {
        // Pivot: the largest magnitude in column k from row k down; the first of equals wins.
        int p = k;
        double best = std::fabs(a[k * n + k]);
        for (int i = k + 1; i < n; ++i) {
            const double v = std::fabs(a[i * n + k]);
            if (v > best) {
                best = v;
                p = i;
            }
        }
        if (best < kPivotTolerance) return false;
        if (p != k) {
            for (int c = 0; c < n; ++c) std::swap(a[k * n + c], a[p * n + c]);
            std::swap(perm[k], perm[p]);
        }
        double* rowK = a + k * n;
        const double reciprocal = 1.0 / rowK[k];
        rowK[k] = 1.0;
        for (int c = 0; c < n; ++c) rowK[c] *= reciprocal;
        for (int j = 0; j < n; ++j) {
            if (j == k) continue;
            double* rowJ = a + j * n;
            const double f = rowJ[k];
            rowJ[k] = 0.0;
            for (int c = 0; c < n; ++c) rowJ[c] -= f * rowK[c];
        }
    }
    UndoColumnExchanges(a, n, perm);
    return true;
}

}  // namespace detail

// InvertInPlace for an N x N system, unrolled: the same bits, for the tiny per-window systems.
template <int N>
bool InvertFixed(double* a) {
    int perm[N];
    return detail::GaussJordan(a, std::integral_constant<int, N>{}, perm);
}

// The storage manager of the calling thread, for tests and diagnostics.
namespace MatStorage {
long LiveBlocks() noexcept;   // blocks held by live matrices
int CachedBlocks() noexcept;  // released blocks waiting in the four slots
}  // namespace MatStorage

}  // namespace vantrel

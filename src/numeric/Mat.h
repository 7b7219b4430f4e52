// Mat: a dense matrix of doubles stored by rows, whose storage block is shared between copies
// and copied on the first write; MatSlice, a strided view of a row, column or diagonal.
//
// Released blocks go to a four-slot cache and are handed to the next matrix of the same shape
// made by a copy-on-write or a product, for as long as some matrix stays alive in between.
// The cache belongs to the thread: the smoother runs on both cores, and each keeps its own.
#pragma once

#include <cstddef>

#include "Vec.h"

namespace vantrel {

// Smallest pivot magnitude that Invert accepts (absolute, not scaled by the entries).
inline constexpr double kPivotTolerance = 2.220446049250313e-12;

struct MatBlock;

class Mat {
public:
    Mat() noexcept;                              // 0 x 0, no storage
    Mat(int rows, int cols, double value);       // always a fresh block, never from the cache
    Mat(const Mat& other) noexcept;              // shares the block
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
    bool SharesStorageWith(const Mat& other) const noexcept { return block_ != nullptr && block_ == other.block_; }
    // Give this handle its own block if it shares one.
    void MakeUnique();

    const double* data() const noexcept;

private:
    friend class MatSlice;
    friend Mat operator*(const Mat& a, const Mat& b);
    explicit Mat(MatBlock* block) noexcept : block_(block) {}
    double* mutableData();

    MatBlock* block_;
};

// Product: a.Rows() x b.Cols(); a.Cols() must equal b.Rows() (not tested). Each element is
// summed from 0.0 in ascending inner index. The result block comes from the storage cache.
Mat operator*(const Mat& a, const Mat& b);

// A view {matrix, start, count, stride} into a matrix the caller keeps alive.
class MatSlice {
public:
    MatSlice(Mat& mat, std::size_t start, std::size_t count, std::size_t stride) noexcept
        : mat_(&mat), start_(start), count_(count), stride_(stride) {}
    MatSlice(const MatSlice&) = default;
    MatSlice& operator=(const MatSlice&) = delete;

    std::size_t size() const noexcept { return count_; }
    double operator[](std::size_t i) const noexcept;

    // Writes element i of values to view element i, after making the matrix unique.
    MatSlice& operator=(const Vec& values);
    // Exchanges the first min(count, other.count) elements of the two views; both may lie in
    // the same matrix (exchanging two rows).
    void Swap(MatSlice& other);
    void Swap(MatSlice&& other) { Swap(other); }

private:
    Mat* mat_;
    std::size_t start_;
    std::size_t count_;
    std::size_t stride_;
};

// Gauss-Jordan inversion of an n x n row-major array in place, the kernel of Mat::Invert, for
// callers that keep their small systems on the stack.
bool InvertInPlace(double* a, int n);

// The storage manager of the calling thread, for tests and diagnostics.
namespace MatStorage {
long LiveBlocks() noexcept;    // blocks held by live matrices
int CachedBlocks() noexcept;   // released blocks waiting in the four slots
}  // namespace MatStorage

}  // namespace vantrel

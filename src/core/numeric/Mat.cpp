#include "core/numeric/Mat.h"

#include <cmath>
#include <utility>
#include <vector>

namespace vantrel {

struct MatBlock {
    Vec elements;
    int rows;
    int cols;
    int count;
};

namespace {

constexpr int kCacheSlots = 4;

// Keeps released blocks for reuse by the next matrix of the same shape. One per thread.
class StorageManager {
  public:
    ~StorageManager() { FreeCached(); }

    MatBlock* Take(int rows, int cols) {
        Busy busy(*this);
        if (!busy.nested) {
            for (MatBlock*& slot : slots_) {
                if (slot != nullptr && slot->rows == rows && slot->cols == cols) {
                    MatBlock* block = slot;
                    slot = nullptr;
                    block->count = 1;
                    ++live_;
                    return block;
                }
            }
        }
        return Allocate(rows, cols, 0.0);
    }

    MatBlock* Allocate(int rows, int cols, double value) {
        Busy busy(*this);
        MatBlock* block = Fresh(rows, cols, value);  // may throw: count the block only once made
        ++live_;
        return block;
    }

    void Release(MatBlock* block) {
        Busy busy(*this);
        // A block may outlive its thread's matrices only if it was handed to another thread;
        // then this thread's count can reach zero early, which merely empties its cache.
        if (--live_ <= 0) {
            live_ = 0;
            FreeCached();
            delete block;
            return;
        }
        if (busy.nested) {
            delete block;
            return;
        }
        // Push in at slot 0; the others move one slot along until an empty slot takes the last.
        MatBlock* carried = block;
        for (MatBlock*& slot : slots_) {
            std::swap(slot, carried);
            if (carried == nullptr) return;
        }
        delete carried;  // pushed out of the last slot
    }

    long Live() const noexcept { return live_; }
    int Cached() const noexcept {
        int n = 0;
        for (const MatBlock* slot : slots_) n += slot != nullptr;
        return n;
    }

  private:
    struct Busy {
        explicit Busy(StorageManager& m) : manager(m), nested(m.depth_ > 0) { ++manager.depth_; }
        ~Busy() { --manager.depth_; }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;
        StorageManager& manager;
        bool nested;
    };

    static MatBlock* Fresh(int rows, int cols, double value) {
        const std::size_t n = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
        return new MatBlock{Vec(n, value), rows, cols, 1};
    }

    void FreeCached() {
        for (MatBlock*& slot : slots_) {
            delete slot;
            slot = nullptr;
        }
    }

    MatBlock* slots_[kCacheSlots] = {nullptr, nullptr, nullptr, nullptr};
    long live_ = 0;
    int depth_ = 0;
};

StorageManager& Storage() {
    thread_local StorageManager manager;
    return manager;
}

void Unshare(MatBlock*& block) {
    if (block == nullptr || block->count <= 1) return;
    MatBlock* own = Storage().Take(block->rows, block->cols);
    own->elements.assign(block->elements.data(), block->elements.size());
    --block->count;
    block = own;
}

}  // namespace

namespace MatStorage {
long LiveBlocks() noexcept { return Storage().Live(); }
int CachedBlocks() noexcept { return Storage().Cached(); }
}  // namespace MatStorage

Mat::Mat() noexcept : block_(nullptr) {}

Mat::Mat(int rows, int cols, double value) : block_(Storage().Allocate(rows, cols, value)) {}

Mat::Mat(const Mat& other) noexcept : block_(other.block_) {
    if (block_ != nullptr) ++block_->count;
}

Mat::Mat(Mat&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}

Mat& Mat::operator=(const Mat& other) noexcept {
    if (other.block_ != nullptr) ++other.block_->count;
    MatBlock* old = std::exchange(block_, other.block_);
    if (old != nullptr && --old->count == 0) Storage().Release(old);
    return *this;
}

Mat& Mat::operator=(Mat&& other) noexcept {
    if (this == &other) return *this;
    MatBlock* old = std::exchange(block_, std::exchange(other.block_, nullptr));
    if (old != nullptr && --old->count == 0) Storage().Release(old);
    return *this;
}

Mat::~Mat() {
    if (block_ != nullptr && --block_->count == 0) Storage().Release(block_);
}

Mat Mat::Uninitialised(int rows, int cols) { return Mat(Storage().Take(rows, cols)); }

int Mat::Rows() const noexcept { return block_ != nullptr ? block_->rows : 0; }
int Mat::Cols() const noexcept { return block_ != nullptr ? block_->cols : 0; }

double Mat::operator()(int r, int c) const noexcept {
    return block_->elements[static_cast<std::size_t>(r) * block_->cols + c];
}

void Mat::Set(int r, int c, double value) { At(r, c) = value; }

double& Mat::At(int r, int c) { return mutableData()[static_cast<std::size_t>(r) * block_->cols + c]; }

void Mat::MakeUnique() { Unshare(block_); }

const double* Mat::data() const noexcept { return block_ != nullptr ? block_->elements.data() : nullptr; }

double* Mat::mutableData() {
    Unshare(block_);
    return block_ != nullptr ? block_->elements.data() : nullptr;
}

bool Mat::Invert() {
    if (block_ == nullptr) return true;
    return InvertInPlace(mutableData(), block_->rows);
}

MatSlice Mat::Row(int r) { return MatSlice(*this, static_cast<std::size_t>(r) * Cols(), Cols(), 1); }
MatSlice Mat::Column(int c) { return MatSlice(*this, c, Rows(), Cols()); }
MatSlice Mat::Diagonal() { return MatSlice(*this, 0, std::min(Rows(), Cols()), Cols() + 1); }

Mat operator*(const Mat& a, const Mat& b) {
    const int rows = a.Rows();
    const int cols = b.Cols();
    const int inner = a.Cols();
    Mat result = Mat::Uninitialised(rows, cols);
    double* out = result.block_->elements.data();  // fresh from the cache or new: count is 1
    const double* pa = a.data();
    const double* pb = b.data();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            double s = 0.0;
            for (int e = 0; e < inner; ++e) s += pa[r * inner + e] * pb[e * cols + c];
            out[r * cols + c] = s;
        }
    return result;
}

double MatSlice::operator[](std::size_t i) const noexcept { return mat_->data()[start_ + i * stride_]; }

MatSlice& MatSlice::operator=(const Vec& values) {
    double* d = mat_->mutableData();
    for (std::size_t i = 0; i < count_; ++i) d[start_ + i * stride_] = values[i];
    return *this;
}

void MatSlice::Swap(MatSlice& other) {
    double* mine = mat_->mutableData();
    double* theirs = other.mat_->mutableData();
    const std::size_t n = std::min(count_, other.count_);
    for (std::size_t i = 0; i < n; ++i)
        std::swap(mine[start_ + i * stride_], theirs[other.start_ + i * other.stride_]);
}

namespace {
constexpr int kStackPermutation = 16;
}  // namespace

bool InvertInPlace(double* a, int n) {
    if (n <= 0) return true;
    if (n <= kStackPermutation) {
        int perm[kStackPermutation];
        return detail::GaussJordan(a, n, perm);
    }
    std::vector<int> perm(static_cast<std::size_t>(n));
    return detail::GaussJordan(a, n, perm.data());
}

}  // namespace vantrel

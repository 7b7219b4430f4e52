/*
 * Gives Mat its shared, copy-on-write storage. Each MatBlock counts the handles that share it, and
 * a write through mutableData first calls Unshare so the handle gets its own block. A block whose
 * count drops to zero goes to the calling thread's StorageManager. The manager keeps up to four
 * such blocks, most recent first, and Take hands one back when the same shape is asked for again
 * (Uninitialised, Unshare).
 */
#include "core/numeric/Mat.h"

#include <cmath>
#include <utility>
#include <vector>

namespace vantrel {

// count is the number of Mat handles sharing the block; rows and cols are what Take matches
// against the cached slots.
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

    // A cached block comes back with its old contents and count reset to 1; a call made while this
    // manager is already busy skips the cache and gets a fresh zero-filled block.
    MatBlock* Take(int rows, int cols) {
        Busy busy(*this);
        if (!busy.nested) {
            for (MatBlock*& slot : m_slots) {
                if (slot != nullptr && slot->rows == rows && slot->cols == cols) {
                    MatBlock* block = slot;
                    slot = nullptr;
                    block->count = 1;
                    ++m_live;
                    return block;
                }
            }
        }
        return Allocate(rows, cols, 0.0);
    }

    MatBlock* Allocate(int rows, int cols, double value) {
        Busy busy(*this);
        MatBlock* block = Fresh(rows, cols, value);  // may throw: count the block only once made
        ++m_live;
        return block;
    }

    // Pushing in example: slots [A, B, empty, C] and block X give [X, A, B, C], since B fills the
    // empty slot and stops the shift. With all four full, the oldest is deleted.
    void Release(MatBlock* block) {
        Busy busy(*this);
        // A block may outlive its thread's matrices only if it was handed to another thread;
        // then this thread's count can reach zero early, which merely empties its cache.
        if (--m_live <= 0) {
            // A block released here that another thread made can drive the count below zero, so it
            // is reset to 0.
            m_live = 0;
            FreeCached();
            delete block;
            return;
        }
        // While the manager is busy, the slots are left alone and the block is simply freed.
        if (busy.nested) {
            delete block;
            return;
        }
        // Push in at slot 0; the others move one slot along until an empty slot takes the last.
        MatBlock* carried = block;
        for (MatBlock*& slot : m_slots) {
            std::swap(slot, carried);
            if (carried == nullptr) return;
        }
        delete carried;  // pushed out of the last slot
    }

    long Live() const noexcept { return m_live; }
    int Cached() const noexcept {
        int n = 0;
        for (const MatBlock* slot : m_slots) n += slot != nullptr;
        return n;
    }

  private:
    // Marks a call as nested when another call on the same manager is still running; nested calls
    // never touch the slots.
    struct Busy {
        explicit Busy(StorageManager& m) : manager(m), nested(m.m_depth > 0) { ++manager.m_depth; }
        ~Busy() { --manager.m_depth; }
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
        for (MatBlock*& slot : m_slots) {
            delete slot;
            slot = nullptr;
        }
    }

    MatBlock* m_slots[kCacheSlots] = {nullptr, nullptr, nullptr, nullptr};
    long m_live = 0;
    int m_depth = 0;
};

StorageManager& Storage() {
    // One manager per thread, so the slots need no locking; its destructor frees the cached blocks
    // when the thread ends.
    thread_local StorageManager manager;
    return manager;
}

// The copy goes into a block from Take. The old block only loses one share here, since its count
// was above 1.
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

Mat::Mat() noexcept : m_block(nullptr) {}

Mat::Mat(int rows, int cols, double value) : m_block(Storage().Allocate(rows, cols, value)) {}

Mat::Mat(const Mat& other) noexcept : m_block(other.m_block) {
    if (m_block != nullptr) ++m_block->count;
}

Mat::Mat(Mat&& other) noexcept : m_block(std::exchange(other.m_block, nullptr)) {}

// The new block's count is raised before the old one is dropped, so assigning a handle to itself
// never frees its block.
Mat& Mat::operator=(const Mat& other) noexcept {
    if (other.m_block != nullptr) ++other.m_block->count;
    MatBlock* old = std::exchange(m_block, other.m_block);
    if (old != nullptr && --old->count == 0) Storage().Release(old);
    return *this;
}

Mat& Mat::operator=(Mat&& other) noexcept {
    if (this == &other) return *this;
    MatBlock* old = std::exchange(m_block, std::exchange(other.m_block, nullptr));
    if (old != nullptr && --old->count == 0) Storage().Release(old);
    return *this;
}

Mat::~Mat() {
    if (m_block != nullptr && --m_block->count == 0) Storage().Release(m_block);
}

// The private constructor adopts the block as is, because Take has already set its count to 1.
Mat Mat::Uninitialised(int rows, int cols) { return Mat(Storage().Take(rows, cols)); }

int Mat::Rows() const noexcept { return m_block != nullptr ? m_block->rows : 0; }
int Mat::Cols() const noexcept { return m_block != nullptr ? m_block->cols : 0; }

double Mat::operator()(int r, int c) const noexcept {
    // Row-major index: in a matrix with 3 columns, element (1, 2) is element 5.
    return m_block->elements[static_cast<std::size_t>(r) * m_block->cols + c];
}

void Mat::Set(int r, int c, double value) { At(r, c) = value; }

double& Mat::At(int r, int c) { return mutableData()[static_cast<std::size_t>(r) * m_block->cols + c]; }

void Mat::MakeUnique() { Unshare(m_block); }

const double* Mat::data() const noexcept { return m_block != nullptr ? m_block->elements.data() : nullptr; }

double* Mat::mutableData() {
    Unshare(m_block);
    return m_block != nullptr ? m_block->elements.data() : nullptr;
}

bool Mat::Invert() {
    if (m_block == nullptr) return true;
    // mutableData unshares first, so other handles keep the matrix as it was before the inversion.
    return InvertInPlace(mutableData(), m_block->rows);
}

MatSlice Mat::Row(int r) { return MatSlice(*this, static_cast<std::size_t>(r) * Cols(), Cols(), 1); }
MatSlice Mat::Column(int c) { return MatSlice(*this, c, Rows(), Cols()); }
// A stride of Cols() + 1 walks the diagonal: in a 3 x 3 matrix it visits elements 0, 4 and 8.
MatSlice Mat::Diagonal() { return MatSlice(*this, 0, std::min(Rows(), Cols()), Cols() + 1); }

Mat operator*(const Mat& a, const Mat& b) {
    const int rows = a.Rows();
    const int cols = b.Cols();
    const int inner = a.Cols();
    Mat result = Mat::Uninitialised(rows, cols);
    double* out = result.m_block->elements.data();  // fresh from the cache or new: count is 1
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

double MatSlice::operator[](std::size_t i) const noexcept { return m_mat->data()[m_start + i * m_stride]; }

MatSlice& MatSlice::operator=(const Vec& values) {
    double* d = m_mat->mutableData();
    for (std::size_t i = 0; i < m_count; ++i) d[m_start + i * m_stride] = values[i];
    return *this;
}

void MatSlice::Swap(MatSlice& other) {
    double* mine = m_mat->mutableData();
    // When both views lie in one matrix, the second call finds the count already 1 and returns the
    // same pointer.
    double* theirs = other.m_mat->mutableData();
    const std::size_t n = std::min(m_count, other.m_count);
    for (std::size_t i = 0; i < n; ++i)
        std::swap(mine[m_start + i * m_stride], theirs[other.m_start + i * other.m_stride]);
}

namespace {
constexpr int kStackPermutation = 16;
}  // namespace

bool InvertInPlace(double* a, int n) {
    if (n <= 0) return true;
    // Permutations of up to 16 entries live on the stack; larger systems put theirs on the heap.
    if (n <= kStackPermutation) {
        int perm[kStackPermutation];
        return detail::GaussJordan(a, n, perm);
    }
    std::vector<int> perm(static_cast<std::size_t>(n));
    return detail::GaussJordan(a, n, perm.data());
}

}  // namespace vantrel

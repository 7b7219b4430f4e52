// The buffers of the smoother: one set per thread, made before the threads start so
// that no window allocates.
#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

#include "core/smoothing/WindowMedian.h"
#include "core/smoothing/simd/Pack.h"

namespace vantrel::smoothing_detail {

// Rounds with a median guess of their own; later rounds share the last one (their medians
// hardly move any more).
inline constexpr int kGuessedRounds = 16;
// Groups of N points in flight at once in small windows: their chains of dependent steps (sums,
// inversion, median network) interleave, which keeps the core busy while each waits for its own
// results. Larger windows are bound by the passes themselves and run one group at a time.
inline constexpr int kGroups = 2;
inline constexpr std::size_t kGroupedWindow = 8;

// One lane's buffers: its t in a row, and its residuals in short windows. The lane's window
// starts at tStart (t and the group's x, y and t are kept while it does not move).
struct LaneBuffers {
    std::vector<double> t, residual;
    std::size_t tStart = std::numeric_limits<std::size_t>::max();
};

// N points: each lane's buffers, and the lanes' x, y, t, tricube weights and (in short windows)
// absolute residuals side by side, so that every pass over the window reads the N points with
// one load.
template <int N>
struct Group {
    LaneBuffers lanes[N];
    PackBuffer<N> x, y, t, tricube;
    // Short windows only, with room for the widest network: the places past the window hold +inf
    // (written once by the per-target code, never by the passes).
    PackBuffer<N> residual;
    // Every lane's window is the same long one (as when it holds all points): x, y and t are
    // then only in a row, the first lane's (and not side by side).
    bool shared = false;
};

// The buffers of one thread, for windows of `length` points. Only short windows run two groups
// and keep their residuals; a window of all points (oneWindow, no rows asked for) is never side
// by side.
template <int N>
struct Workspace {
    Group<N> groups[kGroups];
    // One median guess per round, group and lane: a lane's medians drift slowly from one
    // window to the next. The guesses of a lane share its band buffer.
    std::vector<BandMedian> medians;
    std::vector<double> bands[N];

    Workspace(std::size_t length, int rounds, bool oneWindow) {
        const int groupsUsed = length <= kGroupedWindow ? kGroups : 1;
        const bool shortWindow = length <= kNetworkWindow;
        for (int i = 0; i < groupsUsed; ++i) {
            Group<N>& g = groups[i];
            for (LaneBuffers& b : g.lanes) {
                b.t.resize(length);
                if (shortWindow) b.residual.resize(length);
            }
            if (!oneWindow)
                for (PackBuffer<N>* v : {&g.x, &g.y, &g.t}) *v = PackBuffer<N>(length);
            g.tricube = PackBuffer<N>(length);
            if (shortWindow) g.residual = PackBuffer<N>(kNetworkWindow);
        }
        for (std::vector<double>& b : bands) b.resize(length + std::max<std::size_t>(N, kNetworkBand));
        medians.resize(N * static_cast<std::size_t>(groupsUsed) *
                       static_cast<std::size_t>(std::min(rounds, kGuessedRounds)));
        for (std::size_t i = 0; i < medians.size(); ++i) medians[i].UseBand(bands[i % N].data());
    }
    // The guesses point into the band buffers, which a move takes along but a copy would not.
    Workspace(Workspace&&) noexcept = default;
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;
};

}  // namespace vantrel::smoothing_detail

// The buffers of SmoothLocalReweighted: one set per thread, made before the threads start so
// that no window allocates.
#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

#include "core/smoothing/Lanes.h"
#include "core/smoothing/WindowMedian.h"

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
    std::vector<Lanes<N>> x, y, t, tricube, residual;
    // Every lane's window is the same long one (as when it holds all points): x, y and t are
    // then only in a row, the first lane's (and not side by side).
    bool shared = false;
};

// The buffers of one thread.
template <int N>
struct Workspace {
    Group<N> groups[kGroups];
    // One median guess per round, group and lane: a lane's medians drift slowly from one
    // window to the next.
    std::vector<BandMedian> medians;

    Workspace(std::size_t length, int rounds) {
        for (Group<N>& g : groups) {
            for (LaneBuffers& b : g.lanes)
                for (std::vector<double>* v : {&b.t, &b.residual}) v->resize(length);
            for (std::vector<Lanes<N>>* v : {&g.x, &g.y, &g.t, &g.tricube, &g.residual}) v->resize(length);
        }
        medians.resize(N * kGroups * static_cast<std::size_t>(std::min(rounds, kGuessedRounds)));
        for (BandMedian& m : medians) m.Reserve(length, std::max<std::size_t>(N, kNetworkBand));
    }
};

}  // namespace vantrel::smoothing_detail

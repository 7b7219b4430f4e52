#include "core/smoothing/SmoothLocalReweighted.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <vector>

#include "core/numeric/Mat.h"
#include "core/numeric/PolyFit.h"
#include "core/numeric/RobustPolyFit.h"
#include "core/smoothing/ParallelChunks.h"
#include "core/smoothing/SmoothingWindow.h"
#include "core/smoothing/WindowMedian.h"

namespace vantrel {

using smoothing_detail::BandMedian;
using smoothing_detail::HalfWindow;
using smoothing_detail::kNetworkWindow;
using smoothing_detail::NetworkMedian;
using smoothing_detail::NetworkMedians;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Below this many point-fits over all windows a second thread costs more than it saves.
constexpr double kWorkPerThread = 20000.0;
// Rounds with a median guess of their own; later rounds share the last one (their medians
// hardly move any more).
constexpr int kGuessedRounds = 16;

// Every step below repeats, operation for operation, what TricubeWeights, PolyFit, PolyVal and
// BisquareWeights do on Vecs, so the result is the same bit for bit; only the passes are fused
// and the buffers kept.

// (1 - (d / D)^3)^3, with D the largest distance (NaN distances passed over, as max() does).
void TricubeInto(const double* wx, std::size_t count, std::size_t target, double* weights) {
    const double xt = wx[target];
    double largest = kNaN;
    for (std::size_t k = 0; k < count; ++k) {
        const double d = std::fabs(wx[k] - xt);
        weights[k] = d;
        if (!(d <= largest)) largest = std::isnan(d) ? largest : d;
    }
    for (std::size_t k = 0; k < count; ++k) {
        const double q = weights[k] / largest;
        const double v = 1.0 - q * q * q;
        weights[k] = v * v * v;
    }
}

template <int D>
double Horner(const double* c, double t) {
    double r = c[D];
    for (int k = D - 1; k >= 0; --k) r = r * t + c[k];
    return r;
}

template <int D>
bool Finite(const double* c) {
    for (int k = 0; k <= D; ++k)
        if (!std::isfinite(c[k])) return false;
    return true;
}

struct Job {
    const double* x;
    const double* y;
    double* out;
    std::size_t n;
    std::size_t h;
    int rounds;
};

// Two points side by side, one in each lane: each lane runs exactly the scalar sequence of
// operations of its own point, so the lanes only hide each other's latencies.
#if defined(__SSE2__)
struct Pair {
    __m128d v;
};
inline Pair Both(double lane0, double lane1) { return {_mm_set_pd(lane1, lane0)}; }
inline Pair Same(double value) { return {_mm_set1_pd(value)}; }
inline Pair operator+(Pair a, Pair b) { return {_mm_add_pd(a.v, b.v)}; }
inline Pair operator-(Pair a, Pair b) { return {_mm_sub_pd(a.v, b.v)}; }
inline Pair operator*(Pair a, Pair b) { return {_mm_mul_pd(a.v, b.v)}; }
inline Pair operator/(Pair a, Pair b) { return {_mm_div_pd(a.v, b.v)}; }
// u where u < 1, else 1 (NaN included): exactly what minpd returns with 1 second.
inline Pair ClipAtOne(Pair u) { return {_mm_min_pd(u.v, _mm_set1_pd(1.0))}; }
inline Pair Abs(Pair a) { return {_mm_andnot_pd(_mm_set1_pd(-0.0), a.v)}; }
// a > b ? a : b, so a NaN a is passed over.
inline Pair Larger(Pair a, Pair b) { return {_mm_max_pd(a.v, b.v)}; }
inline double Lane0(Pair a) { return _mm_cvtsd_f64(a.v); }
inline double Lane1(Pair a) { return _mm_cvtsd_f64(_mm_unpackhi_pd(a.v, a.v)); }
#else
struct Pair {
    double v[2];
};
inline Pair Both(double lane0, double lane1) { return {{lane0, lane1}}; }
inline Pair Same(double value) { return {{value, value}}; }
inline Pair operator+(Pair a, Pair b) { return {{a.v[0] + b.v[0], a.v[1] + b.v[1]}}; }
inline Pair operator-(Pair a, Pair b) { return {{a.v[0] - b.v[0], a.v[1] - b.v[1]}}; }
inline Pair operator*(Pair a, Pair b) { return {{a.v[0] * b.v[0], a.v[1] * b.v[1]}}; }
inline Pair operator/(Pair a, Pair b) { return {{a.v[0] / b.v[0], a.v[1] / b.v[1]}}; }
inline Pair ClipAtOne(Pair u) { return {{u.v[0] < 1.0 ? u.v[0] : 1.0, u.v[1] < 1.0 ? u.v[1] : 1.0}}; }
inline Pair Abs(Pair a) { return {{std::fabs(a.v[0]), std::fabs(a.v[1])}}; }
inline Pair Larger(Pair a, Pair b) {
    return {{a.v[0] > b.v[0] ? a.v[0] : b.v[0], a.v[1] > b.v[1] ? a.v[1] : b.v[1]}};
}
inline double Lane0(Pair a) { return a.v[0]; }
inline double Lane1(Pair a) { return a.v[1]; }
#endif

// InvertFixed on both lanes at once. The two lanes' eliminations are the same steps as long
// as they choose the same pivot rows and pass or fail the pivot test together. Returns false
// where they part (a is then half done, and each lane must be inverted on its own); otherwise
// ok tells each lane's outcome.
template <int N>
bool InvertPair(Pair* a, bool (&ok)[2]) {
    int perm[N];
    for (int i = 0; i < N; ++i) perm[i] = i;
    for (int k = 0; k < N; ++k) {
        int p0 = k;
        int p1 = k;
        const Pair first = Abs(a[k * N + k]);
        double best0 = Lane0(first);
        double best1 = Lane1(first);
        for (int i = k + 1; i < N; ++i) {
            const Pair v = Abs(a[i * N + k]);
            if (Lane0(v) > best0) {
                best0 = Lane0(v);
                p0 = i;
            }
            if (Lane1(v) > best1) {
                best1 = Lane1(v);
                p1 = i;
            }
        }
        const bool fails0 = best0 < kPivotTolerance;
        if (p0 != p1 || fails0 != (best1 < kPivotTolerance)) return false;
        if (fails0) {
            ok[0] = ok[1] = false;
            return true;
        }
        if (p0 != k) {
            for (int c = 0; c < N; ++c) std::swap(a[k * N + c], a[p0 * N + c]);
            std::swap(perm[k], perm[p0]);
        }
        Pair* rowK = a + k * N;
        const Pair reciprocal = Same(1.0) / rowK[k];
        rowK[k] = Same(1.0);
        for (int c = 0; c < N; ++c) rowK[c] = rowK[c] * reciprocal;
        for (int j = 0; j < N; ++j) {
            if (j == k) continue;
            Pair* rowJ = a + j * N;
            const Pair f = rowJ[k];
            rowJ[k] = Same(0.0);
            for (int c = 0; c < N; ++c) rowJ[c] = rowJ[c] - f * rowK[c];
        }
    }
    detail::UndoColumnExchanges(a, std::integral_constant<int, N>{}, perm);
    ok[0] = ok[1] = true;
    return true;
}

template <int D>
struct PairSums {
    Pair power[2 * D + 1];
    Pair rhs[D + 1];

    PairSums() {
        for (Pair& p : power) p = Same(0.0);
        for (Pair& r : rhs) r = Same(0.0);
    }
    // The terms of one point in each lane, in the order PolyFit adds them.
    void Add(Pair w, Pair y, Pair t) {
        const Pair wy = w * y;
        power[0] = power[0] + w;
        rhs[0] = rhs[0] + wy;
        Pair p = Same(1.0);
        for (int k = 1; k <= 2 * D; ++k) {
            p = p * t;
            if (k <= D) rhs[k] = rhs[k] + wy * p;
            power[k] = power[k] + w * p;
        }
    }
    // The normal equations solved as PolyFit does, in each lane: invert the Hankel matrix, multiply.
    void Solve(double* c0, double* c1) const {
        constexpr int u = D + 1;
        Pair normal[u * u];
        for (int j = 0; j < u; ++j)
            for (int l = 0; l < u; ++l) normal[j * u + l] = power[j + l];
        bool ok[2];
        if (!InvertPair<u>(normal, ok)) {
            // The lanes parted: each from the start on its own.
            double lane0[u * u];
            double lane1[u * u];
            for (int j = 0; j < u; ++j)
                for (int l = 0; l < u; ++l) {
                    lane0[j * u + l] = Lane0(power[j + l]);
                    lane1[j * u + l] = Lane1(power[j + l]);
                }
            ok[0] = InvertFixed<u>(lane0);
            ok[1] = InvertFixed<u>(lane1);
            for (int i = 0; i < u * u; ++i) normal[i] = Both(lane0[i], lane1[i]);
        }
        for (int r = 0; r < u; ++r) {
            Pair sum = Same(0.0);
            for (int e = 0; e < u; ++e) sum = sum + normal[r * u + e] * rhs[e];
            c0[r] = ok[0] ? Lane0(sum) : kNaN;
            c1[r] = ok[1] ? Lane1(sum) : kNaN;
        }
    }
};

template <int D>
Pair HornerPair(const Pair* c, Pair t) {
    Pair r = c[D];
    for (int k = D - 1; k >= 0; --k) r = r * t + c[k];
    return r;
}

// One lane's point: its window, its buffers and its current fit.
template <int D>
struct Lane {
    const double* y = nullptr;
    const double* t = nullptr;
    const double* tricube = nullptr;
    double* residual = nullptr;
    std::size_t target = 0;
    double c[D + 1] = {};
    bool active = false;  // still refitting
    // Rounds still to make, and Brent's cycle search over the fits: a mark, and how many
    // rounds since it was set and until it moves on.
    long long left = 0;
    double mark[D + 1] = {};
    long long sinceMark = 0;
    long long markSpan = 1;
    bool cycleFound = false;

    void Start(long long rounds) {
        left = rounds;
        active = left > 0 && Finite<D>(c);
        std::copy(c, c + D + 1, mark);
    }
};

template <int D>
bool SameBits(const double* a, const double* b) {
    return std::memcmp(a, b, sizeof(double) * (D + 1)) == 0;
}

// Takes a round's refit. A round is a function of the fit alone, so once a fit comes round
// again the remaining rounds only repeat that cycle: the lane then makes just the rounds that
// bring it to where the whole count would end. (The "Robust iter" count has no upper bound,
// and the fits of most windows fall into a short cycle within some dozens of rounds.)
template <int D>
void TakeRefit(Lane<D>& lane, const double* refit) {
    // A refit that fails (all weights 0 on exactly fitting data, say) leaves the fit before it.
    if (!Finite<D>(refit)) {
        lane.active = false;
        return;
    }
    std::copy(refit, refit + D + 1, lane.c);
    if (--lane.left == 0) {
        lane.active = false;
        return;
    }
    if (lane.cycleFound) return;
    ++lane.sinceMark;
    if (SameBits<D>(lane.c, lane.mark)) {
        lane.cycleFound = true;
        lane.left %= lane.sinceMark;
        lane.active = lane.left > 0;
    } else if (lane.sinceMark == lane.markSpan) {
        std::copy(lane.c, lane.c + D + 1, lane.mark);
        lane.markSpan *= 2;
        lane.sinceMark = 0;
    }
}

// One lane's buffers.
struct LaneBuffers {
    std::vector<double> t;
    std::vector<double> tricube;
    std::vector<double> residual;
    std::size_t tStart = std::numeric_limits<std::size_t>::max();
};

// Two points, one per lane, whose steps run side by side.
struct Group {
    LaneBuffers lanes[2];
    // The two lanes' y, t, tricube weights and absolute residuals side by side, so that every
    // pass over the window reads each pair with one load.
    std::vector<Pair> y, t, tricube, residual;
};

// Groups in flight at once in small windows: their chains of dependent steps (sums, inversion,
// median network) interleave, which keeps the core busy while each waits for its own results.
// Larger windows are bound by the passes themselves and run one group at a time.
constexpr int kGroups = 2;
constexpr std::size_t kGroupedWindow = 8;

// Buffers of one thread, made before the threads start so that no window allocates.
struct Workspace {
    Group groups[kGroups];
    // One guess per round, group and lane: a lane's medians drift slowly from one window to
    // the next.
    std::vector<BandMedian> medians;

    Workspace(std::size_t length, int rounds) {
        for (Group& g : groups) {
            for (LaneBuffers& b : g.lanes) {
                b.t.resize(length);
                b.tricube.resize(length);
                b.residual.resize(length);
            }
            g.y.resize(length);
            g.t.resize(length);
            g.tricube.resize(length);
            g.residual.resize(length);
        }
        medians.resize(2 * kGroups * static_cast<std::size_t>(std::min(rounds, kGuessedRounds)));
        if (length > kNetworkWindow)
            for (BandMedian& m : medians) m.Reserve(length);
    }
};

// t = (x - mean) / s for the window starting at `start`; neighbouring points at the ends share
// their window, so the change is kept until the window moves.
void ScaledWindow(const double* wx, std::size_t count, std::size_t start, LaneBuffers& b) {
    if (b.tStart == start) return;
    double total = 0.0;
    for (std::size_t k = 0; k < count; ++k) total += wx[k];
    const double centre = total / static_cast<double>(count);
    const VariableChange change = ChangeOfVariable(wx, count, centre);
    for (std::size_t k = 0; k < count; ++k) b.t[k] = (wx[k] - change.centre) / change.scale;
    b.tStart = start;
}

// TricubeInto for both lanes at once. The largest distance skips NaN as TricubeInto does:
// starting from -inf, which no distance can be, and NaN where every distance was NaN.
void TricubePair(const double* wx0, std::size_t target0, const double* wx1, std::size_t target1,
                 std::size_t count, double* w0, double* w1) {
    constexpr double kNone = -std::numeric_limits<double>::infinity();
    const Pair xt = Both(wx0[target0], wx1[target1]);
    Pair largest = Same(kNone);
    for (std::size_t k = 0; k < count; ++k) {
        const Pair d = Abs(Both(wx0[k], wx1[k]) - xt);
        w0[k] = Lane0(d);
        w1[k] = Lane1(d);
        largest = Larger(d, largest);
    }
    const double l0 = Lane0(largest);
    const double l1 = Lane1(largest);
    const Pair scale = Both(l0 == kNone ? kNaN : l0, l1 == kNone ? kNaN : l1);
    for (std::size_t k = 0; k < count; ++k) {
        const Pair q = Both(w0[k], w1[k]) / scale;
        const Pair v = Same(1.0) - q * q * q;
        const Pair w = v * v * v;
        w0[k] = Lane0(w);
        w1[k] = Lane1(w);
    }
}

// ScaledWindow for two different windows at once, each lane ChangeOfVariable's steps. A lane
// whose distances are not all finite (their sum says so) takes ChangeOfVariable itself.
void ScaledPair(const double* wx0, std::size_t start0, const double* wx1, std::size_t start1,
                std::size_t count, LaneBuffers& b0, LaneBuffers& b1) {
    Pair total = Same(0.0);
    for (std::size_t k = 0; k < count; ++k) total = total + Both(wx0[k], wx1[k]);
    const double n = static_cast<double>(count);
    const Pair centre = Both(Lane0(total) / n, Lane1(total) / n);
    Pair largest = Same(0.0);
    Pair probe = Same(0.0);
    for (std::size_t k = 0; k < count; ++k) {
        const Pair d = Abs(Both(wx0[k], wx1[k]) - centre);
        largest = Larger(d, largest);
        probe = probe + d;
    }
    const auto scaleOf = [&](double sum, double most, const double* wx, double c) {
        return std::isfinite(sum) ? PowerOfTwoScale(most) : ChangeOfVariable(wx, count, c).scale;
    };
    const Pair scale = Both(scaleOf(Lane0(probe), Lane0(largest), wx0, Lane0(centre)),
                            scaleOf(Lane1(probe), Lane1(largest), wx1, Lane1(centre)));
    for (std::size_t k = 0; k < count; ++k) {
        const Pair t = (Both(wx0[k], wx1[k]) - centre) / scale;
        b0.t[k] = Lane0(t);
        b1.t[k] = Lane1(t);
    }
    b0.tStart = start0;
    b1.tStart = start1;
}

// Median of a lane's absolute residuals, from the band counts of the residual pass.
double LaneMedian(const double* a, std::size_t count, std::size_t below, std::size_t inBand, bool undefined,
                  BandMedian& guess) {
    if (undefined) {
        // Selection among NaNs depends on the order of the work; make it exactly Median's.
        std::copy(a, a + count, guess.Work());
        return MedianInPlace(guess.Work(), count);
    }
    if (count <= kNetworkWindow) return NetworkMedian(a, count);
    return guess.Finish(a, count, below, inBand);
}

// Counts of one lane's residual pass: values below the band, values stored in the band.
struct BandCounts {
    std::size_t below = 0;
    std::size_t inBand = 0;
};

// Writes both lanes' absolute residuals and, with Banded, counts them against each lane's
// band. Returns their sums, which are NaN exactly where a residual is NaN (they are all >= 0).
template <int D, bool Banded>
Pair ResidualPass(const Lane<D> (&lane)[2], std::size_t count, Group& ws, BandMedian& guess0,
                  BandMedian& guess1, BandCounts& counts0, BandCounts& counts1) {
    Pair c[D + 1];
    for (int k = 0; k <= D; ++k) c[k] = Both(lane[0].c[k], lane[1].c[k]);
    double* a0 = lane[0].residual;
    double* a1 = lane[1].residual;
    const double low0 = guess0.Low(), high0 = guess0.High();
    const double low1 = guess1.Low(), high1 = guess1.High();
    double* band0 = guess0.Band();
    double* band1 = guess1.Band();
    std::size_t below0 = 0, below1 = 0, in0 = 0, in1 = 0;
    Pair probe = Same(0.0);
    for (std::size_t k = 0; k < count; ++k) {
        const Pair r = Abs(ws.y[k] - HornerPair<D>(c, ws.t[k]));
        ws.residual[k] = r;
        probe = probe + r;
        const double r0 = Lane0(r);
        const double r1 = Lane1(r);
        a0[k] = r0;
        a1[k] = r1;
        if constexpr (Banded) {
            below0 += r0 < low0;
            band0[in0] = r0;
            in0 += (r0 >= low0) & (r0 <= high0);
            below1 += r1 < low1;
            band1[in1] = r1;
            in1 += (r1 >= low1) & (r1 <= high1);
        }
    }
    counts0 = {below0, in0};
    counts1 = {below1, in1};
    return probe;
}

// The absolute residuals of both lanes' fits and their medians (1 for a lane that is done).
template <int D>
void ResidualMedians(const Lane<D> (&lane)[2], std::size_t count, Group& ws, BandMedian& guess0,
                     BandMedian& guess1, double (&median)[2]) {
    BandCounts counts[2];
    const bool banded = count > kNetworkWindow;
    const Pair probe = banded ? ResidualPass<D, true>(lane, count, ws, guess0, guess1, counts[0], counts[1])
                              : ResidualPass<D, false>(lane, count, ws, guess0, guess1, counts[0], counts[1]);
    const bool undefined0 = std::isnan(Lane0(probe));
    const bool undefined1 = std::isnan(Lane1(probe));
    const double* a0 = lane[0].residual;
    const double* a1 = lane[1].residual;
    if (!banded && lane[0].active && lane[1].active && !undefined0 && !undefined1) {
        NetworkMedians(a0, a1, count, median[0], median[1]);
        return;
    }
    median[0] =
        lane[0].active ? LaneMedian(a0, count, counts[0].below, counts[0].inBand, undefined0, guess0) : 1.0;
    median[1] =
        lane[1].active ? LaneMedian(a1, count, counts[1].below, counts[1].inBand, undefined1, guess1) : 1.0;
}

// A group's windows, distance weights and change of variable, and its lanes' data side by side.
template <int D>
void Prepare(const Job& job, std::size_t point0, std::size_t point1, Group& group, Lane<D> (&lane)[2]) {
    const std::size_t count = 2 * job.h + 1;
    const std::size_t point[2] = {point0, point1};
    std::size_t start[2];
    for (int i = 0; i < 2; ++i) {
        const std::size_t p = point[i];
        if (p < job.h)
            start[i] = 0;
        else if (p + job.h >= job.n)
            start[i] = job.n - count;
        else
            start[i] = p - job.h;
    }
    LaneBuffers& b0 = group.lanes[0];
    LaneBuffers& b1 = group.lanes[1];
    TricubePair(job.x + start[0], point[0] - start[0], job.x + start[1], point[1] - start[1], count,
                b0.tricube.data(), b1.tricube.data());
    if (start[0] != start[1] && b0.tStart != start[0] && b1.tStart != start[1]) {
        ScaledPair(job.x + start[0], start[0], job.x + start[1], start[1], count, b0, b1);
    } else {
        ScaledWindow(job.x + start[0], count, start[0], b0);
        ScaledWindow(job.x + start[1], count, start[1], b1);
    }
    for (int i = 0; i < 2; ++i) {
        LaneBuffers& b = group.lanes[i];
        lane[i].y = job.y + start[i];
        lane[i].t = b.t.data();
        lane[i].tricube = b.tricube.data();
        lane[i].residual = b.residual.data();
        lane[i].target = point[i] - start[i];
    }
    for (std::size_t k = 0; k < count; ++k) {
        group.y[k] = Both(lane[0].y[k], lane[1].y[k]);
        group.t[k] = Both(lane[0].t[k], lane[1].t[k]);
        group.tricube[k] = Both(lane[0].tricube[k], lane[1].tricube[k]);
    }
}

// Smooths 2 * G points at once (a point may stand in several places where few are left).
template <int D, int G>
void SmoothGroups(const Job& job, const std::size_t (&point)[2 * G], Workspace& ws) {
    const std::size_t count = 2 * job.h + 1;
    Lane<D> lane[G][2];
    for (int g = 0; g < G; ++g) Prepare<D>(job, point[2 * g], point[2 * g + 1], ws.groups[g], lane[g]);
    {
        PairSums<D> sums[G];
        for (std::size_t k = 0; k < count; ++k)
            for (int g = 0; g < G; ++g) {
                const Group& grp = ws.groups[g];
                sums[g].Add(grp.tricube[k], grp.y[k], grp.t[k]);
            }
        for (int g = 0; g < G; ++g) sums[g].Solve(lane[g][0].c, lane[g][1].c);
    }
    // Rounds on a fit that is already NaN cannot recover (every bisquare weight is then 0).
    bool any = false;
    for (auto& pair : lane)
        for (Lane<D>& l : pair) {
            l.Start(job.rounds);
            any |= l.active;
        }
    for (int round = 0; any; round = std::min(round + 1, kGuessedRounds - 1)) {
        Pair cutoff[G];
        for (int g = 0; g < G; ++g) {
            double median[2];
            const std::size_t slot = 2 * (static_cast<std::size_t>(round) * G + static_cast<std::size_t>(g));
            ResidualMedians<D>(lane[g], count, ws.groups[g], ws.medians[slot], ws.medians[slot + 1], median);
            cutoff[g] = Both(kBisquareCutoff * median[0], kBisquareCutoff * median[1]);
        }
        PairSums<D> sums[G];
        for (std::size_t k = 0; k < count; ++k)
            for (int g = 0; g < G; ++g) {
                const Group& grp = ws.groups[g];
                const Pair u = ClipAtOne(grp.residual[k] / cutoff[g]);
                const Pair v = Same(1.0) - u * u;
                const Pair w = v * v * grp.tricube[k];
                sums[g].Add(w, grp.y[k], grp.t[k]);
            }
        any = false;
        for (int g = 0; g < G; ++g) {
            double refit[2][D + 1];
            sums[g].Solve(refit[0], refit[1]);
            for (int i = 0; i < 2; ++i) {
                if (lane[g][i].active) TakeRefit<D>(lane[g][i], refit[i]);
                any |= lane[g][i].active;
            }
        }
    }
    for (int g = 0; g < G; ++g)
        for (int i = 0; i < 2; ++i) {
            const Lane<D>& l = lane[g][i];
            job.out[point[2 * g + i]] = Horner<D>(l.c, l.t[l.target]);
        }
}

template <int D, int G>
void SmoothRangeIn(const Job& job, std::size_t first, std::size_t last, Workspace& ws) {
    constexpr std::size_t kPoints = 2 * G;
    for (std::size_t p = first; p < last; p += kPoints) {
        std::size_t point[kPoints];
        for (std::size_t i = 0; i < kPoints; ++i) point[i] = std::min(p + i, last - 1);
        SmoothGroups<D, G>(job, point, ws);
    }
}

template <int D>
void SmoothRange(const Job& job, std::size_t first, std::size_t last, Workspace& ws) {
    if (2 * job.h + 1 <= kGroupedWindow)
        SmoothRangeIn<D, kGroups>(job, first, last, ws);
    else
        SmoothRangeIn<D, 1>(job, first, last, ws);
}

void SmoothRangeOfDegree(int degree, const Job& job, std::size_t first, std::size_t last, Workspace& ws) {
    switch (degree) {
        case 0:
            SmoothRange<0>(job, first, last, ws);
            break;
        case 1:
            SmoothRange<1>(job, first, last, ws);
            break;
        case 2:
            SmoothRange<2>(job, first, last, ws);
            break;
        case 3:
            SmoothRange<3>(job, first, last, ws);
            break;
        case 4:
            SmoothRange<4>(job, first, last, ws);
            break;
        case 5:
            SmoothRange<5>(job, first, last, ws);
            break;
        case 6:
            SmoothRange<6>(job, first, last, ws);
            break;
        default:
            break;
    }
}

}  // namespace

Vec TricubeWeights(const Vec& windowX, std::size_t target) {
    Vec w(windowX.size());
    if (target < windowX.size()) TricubeInto(windowX.data(), windowX.size(), target, w.data());
    return w;
}

void SmoothLocalReweighted(int n, const double* x, const double* y, double* out, int window, int degree,
                           int rounds) {
    SmoothLocalReweighted(n, x, y, out, window, degree, rounds, 0);
}

void SmoothLocalReweighted(int n, const double* x, const double* y, double* out, int window, int degree,
                           int rounds, int threads) {
    if (n <= 0) return;
    const std::size_t count = static_cast<std::size_t>(n);
    if (degree < 0 || degree > kMaxSmoothingDegree) {
        std::fill(out, out + count, kNaN);
        return;
    }
    const Job job{x, y, out, count, HalfWindow(window, count), std::max(rounds, 0)};
    if (job.h == 0) {
        // A window of one point: its own value.
        std::copy(y, y + count, out);
        return;
    }
    const std::size_t length = 2 * job.h + 1;
    const double work = static_cast<double>(count) * static_cast<double>(length) * (job.rounds + 1.0);
    const unsigned parts =
        std::min<std::size_t>(smoothing_detail::ThreadsFor(work, kWorkPerThread, threads), count);
    // Every buffer exists before any thread starts: a worker never allocates, so never throws.
    std::vector<Workspace> spaces;
    spaces.reserve(parts);
    for (unsigned i = 0; i < parts; ++i) spaces.emplace_back(length, job.rounds);
    // Chunks of whole groups keep neighbouring points together.
    const std::size_t chunk = 2 * kGroups * std::clamp<std::size_t>(count / (64 * parts), 1, 64);
    smoothing_detail::ForEachChunk(0, count, chunk, parts,
                                   [&](unsigned thread, std::size_t first, std::size_t last) {
                                       SmoothRangeOfDegree(degree, job, first, last, spaces[thread]);
                                   });
}

}  // namespace vantrel

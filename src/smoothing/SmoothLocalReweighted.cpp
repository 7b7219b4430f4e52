#include "SmoothLocalReweighted.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

#include "Mat.h"
#include "PolyFit.h"
#include "RobustPolyFit.h"
#include "SmoothingWindow.h"
#include "WindowMedian.h"

namespace vantrel {

using smoothing_detail::BandMedian;
using smoothing_detail::HalfWindow;
using smoothing_detail::kNetworkWindow;
using smoothing_detail::NetworkMedian;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Below this many point-fits over all windows a second thread costs more than it saves.
constexpr double kWorkPerThread = 20000.0;
constexpr unsigned kMostThreads = 8;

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
struct NormalSums {
    double power[2 * D + 1] = {};
    double rhs[D + 1] = {};

    // The terms of one point, in the order PolyFit adds them.
    void Add(double w, double y, double t) {
        const double wy = w * y;
        power[0] += w;
        rhs[0] += wy;
        double p = 1.0;
        for (int k = 1; k <= 2 * D; ++k) {
            p = p * t;
            if (k <= D) rhs[k] += wy * p;
            power[k] += w * p;
        }
    }

    // Solves the normal equations as PolyFit does: invert the Hankel matrix, multiply.
    void Solve(double* c) const {
        constexpr int u = D + 1;
        double normal[u * u];
        for (int j = 0; j < u; ++j)
            for (int l = 0; l < u; ++l) normal[j * u + l] = power[j + l];
        if (!InvertInPlace(normal, u)) {
            for (int k = 0; k < u; ++k) c[k] = kNaN;
            return;
        }
        for (int r = 0; r < u; ++r) {
            double s = 0.0;
            for (int e = 0; e < u; ++e) s += normal[r * u + e] * rhs[e];
            c[r] = s;
        }
    }
};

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

// Buffers of one thread, made before the threads start so that no window allocates.
struct Workspace {
    std::vector<double> t;
    std::vector<double> tricube;
    std::vector<double> residual;
    std::vector<BandMedian> medians;  // one guess per round: each round's medians drift slowly
    std::size_t tStart = std::numeric_limits<std::size_t>::max();

    Workspace(std::size_t length, int rounds) : t(length), tricube(length), residual(length) {
        medians.resize(static_cast<std::size_t>(rounds));
        if (length > kNetworkWindow)
            for (BandMedian& m : medians) m.Reserve(length);
    }
};

// t = (x - mean) / s for the window starting at `start`; neighbouring points at the ends share
// their window, so the change is kept until the window moves.
void ScaledWindow(const double* wx, std::size_t count, std::size_t start, Workspace& ws) {
    if (ws.tStart == start) return;
    double total = 0.0;
    for (std::size_t k = 0; k < count; ++k) total += wx[k];
    const double centre = total / static_cast<double>(count);
    const VariableChange change = ChangeOfVariable(wx, count, centre);
    for (std::size_t k = 0; k < count; ++k) ws.t[k] = (wx[k] - change.centre) / change.scale;
    ws.tStart = start;
}

// Absolute residuals of the fit c over the window and their median.
template <int D>
double ResidualMedian(const double* c, const double* t, const double* wy, std::size_t count, double* a,
                      BandMedian& guess) {
    if (count <= kNetworkWindow) {
        bool undefined = false;
        for (std::size_t k = 0; k < count; ++k) {
            a[k] = std::fabs(wy[k] - Horner<D>(c, t[k]));
            undefined |= std::isnan(a[k]);
        }
        if (!undefined) return NetworkMedian(a, count);
        std::copy(a, a + count, guess.Work());
        return MedianInPlace(guess.Work(), count);
    }
    const double low = guess.Low();
    const double high = guess.High();
    double* band = guess.Band();
    std::size_t below = 0;
    std::size_t inBand = 0;
    bool undefined = false;
    for (std::size_t k = 0; k < count; ++k) {
        const double r = std::fabs(wy[k] - Horner<D>(c, t[k]));
        a[k] = r;
        below += r < low;
        band[inBand] = r;
        inBand += (r >= low) & (r <= high);
        undefined |= r != r;
    }
    if (!undefined) return guess.Finish(a, count, below, inBand);
    // Selection among NaNs depends on the order of the work; make it exactly Median's.
    std::copy(a, a + count, guess.Work());
    return MedianInPlace(guess.Work(), count);
}

template <int D>
double SmoothPoint(const double* wx, const double* wy, std::size_t count, std::size_t start, std::size_t target,
                   int rounds, Workspace& ws) {
    double* tricube = ws.tricube.data();
    double* a = ws.residual.data();
    TricubeInto(wx, count, target, tricube);
    ScaledWindow(wx, count, start, ws);
    const double* t = ws.t.data();

    double c[D + 1];
    {
        NormalSums<D> sums;
        for (std::size_t k = 0; k < count; ++k) sums.Add(tricube[k], wy[k], t[k]);
        sums.Solve(c);
    }
    // Rounds on a fit that is already NaN cannot recover (every bisquare weight is then 0).
    for (int round = 0; round < rounds && Finite<D>(c); ++round) {
        const double median = ResidualMedian<D>(c, t, wy, count, a, ws.medians[static_cast<std::size_t>(round)]);
        const double cutoff = kBisquareCutoff * median;
        NormalSums<D> sums;
        for (std::size_t k = 0; k < count; ++k) {
            double u = a[k] / cutoff;
            if (!(u < 1.0)) u = 1.0;
            const double v = 1.0 - u * u;
            sums.Add(v * v * tricube[k], wy[k], t[k]);
        }
        double refit[D + 1];
        sums.Solve(refit);
        // A refit that fails (all weights 0 on exactly fitting data, say) leaves the fit before it.
        if (!Finite<D>(refit)) break;
        std::copy(refit, refit + D + 1, c);
    }
    return Horner<D>(c, t[target]);
}

struct Job {
    const double* x;
    const double* y;
    double* out;
    std::size_t n;
    std::size_t h;
    int rounds;
};

template <int D>
void SmoothRange(const Job& job, std::size_t first, std::size_t last, Workspace& ws) {
    const std::size_t length = 2 * job.h + 1;
    for (std::size_t p = first; p < last; ++p) {
        std::size_t start;
        if (p < job.h)
            start = 0;
        else if (p + job.h >= job.n)
            start = job.n - length;
        else
            start = p - job.h;
        job.out[p] = SmoothPoint<D>(job.x + start, job.y + start, length, start, p - start, job.rounds, ws);
    }
}

void SmoothRangeOfDegree(int degree, const Job& job, std::size_t first, std::size_t last, Workspace& ws) {
    switch (degree) {
        case 0: SmoothRange<0>(job, first, last, ws); break;
        case 1: SmoothRange<1>(job, first, last, ws); break;
        case 2: SmoothRange<2>(job, first, last, ws); break;
        case 3: SmoothRange<3>(job, first, last, ws); break;
        case 4: SmoothRange<4>(job, first, last, ws); break;
        case 5: SmoothRange<5>(job, first, last, ws); break;
        case 6: SmoothRange<6>(job, first, last, ws); break;
        default: break;
    }
}

unsigned ThreadsFor(const Job& job, int most) {
    const double work = static_cast<double>(job.n) * static_cast<double>(2 * job.h + 1) * (job.rounds + 1.0);
    unsigned threads = std::max(1u, std::min(std::thread::hardware_concurrency(), kMostThreads));
    if (most > 0) threads = std::min(threads, static_cast<unsigned>(most));
    const double useful = std::floor(work / kWorkPerThread);
    if (useful < threads) threads = static_cast<unsigned>(std::max(1.0, useful));
    if (threads > job.n) threads = static_cast<unsigned>(job.n);
    return threads;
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
    const unsigned parts = ThreadsFor(job, threads);
    // Every buffer exists before any thread starts: a worker never allocates, so never throws.
    std::vector<Workspace> spaces;
    spaces.reserve(parts);
    for (unsigned i = 0; i < parts; ++i) spaces.emplace_back(length, job.rounds);

    std::vector<std::thread> workers;
    workers.reserve(parts);
    std::size_t done = 0;  // the points from here on run on the calling thread
    for (unsigned i = 1; i < parts; ++i) {
        const std::size_t first = count * i / parts;
        const std::size_t last = count * (i + 1) / parts;
        try {
            workers.emplace_back([&job, &spaces, degree, first, last, i] {
                SmoothRangeOfDegree(degree, job, first, last, spaces[i]);
            });
        } catch (...) {
            // No thread to be had: the rest runs here.
            done = first;
            break;
        }
        done = last;
    }
    const std::size_t mine = count / parts;
    SmoothRangeOfDegree(degree, job, 0, mine, spaces[0]);
    if (done < count) SmoothRangeOfDegree(degree, job, std::max(done, mine), count, spaces[0]);
    for (std::thread& w : workers) w.join();
}

}  // namespace vantrel

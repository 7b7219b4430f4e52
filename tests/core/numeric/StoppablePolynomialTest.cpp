// The polynomial-mode routines with a progress object, and reweighting rounds that stop once
// they can no longer change the result.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <random>
#include <vector>

#include "core/numeric/FitProgress.h"
#include "core/numeric/PolyFit.h"
#include "core/numeric/PolyFitBasis.h"
#include "core/numeric/RobustPolyFit.h"
#include "support/SameBits.h"
#include "support/StopPartWay.h"

namespace vantrel {
namespace {

struct Points {
    std::vector<double> x;
    std::vector<double> y;
    int n() const { return static_cast<int>(x.size()); }
};

// A wave with noise and 5% gross outliers.
Points Noisy(int n, unsigned seed) {
    std::mt19937_64 rng(seed);
    std::normal_distribution<double> noise(0.0, 1.0);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    Points p;
    for (int i = 0; i < n; ++i) {
        p.x.push_back(i * 0.01);
        p.y.push_back(std::sin(i * 0.01) + noise(rng) + (unit(rng) < 0.05 ? 20.0 : 0.0));
    }
    return p;
}

// 0, 1, 0, 1, ...: at degree 6 its rounds fall into a long cycle after some hundreds.
Points Alternating(int n) {
    Points p;
    for (int i = 0; i < n; ++i) {
        p.x.push_back(i);
        p.y.push_back(i % 2);
    }
    return p;
}

using test::SameBits;

struct Result {
    bool finished = false;
    std::vector<double> fitted;
    std::vector<double> coefficients;
    PolyFitBasis basis;
};

constexpr double kUntouched = -12345.0;

Result Reweighted(const Points& p, int degree, int rounds, FitProgress* progress = nullptr) {
    Result r;
    r.fitted.assign(p.x.size(), kUntouched);
    r.coefficients.assign(static_cast<std::size_t>(degree) + 1, kUntouched);
    r.basis.weightScale = kUntouched;
    r.finished = FitPolynomialReweighted(p.n(), p.x.data(), p.y.data(), r.fitted.data(),
                                         r.coefficients.data(), degree, rounds, &r.basis, progress);
    return r;
}

Result Robust(const Points& p, int degree, FitProgress* progress = nullptr) {
    Result r;
    r.fitted.assign(p.x.size(), kUntouched);
    r.coefficients.assign(static_cast<std::size_t>(degree) + 1, kUntouched);
    r.basis.weightScale = kUntouched;
    r.finished = FitPolynomialRobust(p.n(), p.x.data(), p.y.data(), r.fitted.data(), r.coefficients.data(),
                                     degree, &r.basis, progress);
    return r;
}

void ExpectSame(const Result& a, const Result& b) {
    EXPECT_TRUE(SameBits(a.fitted, b.fitted));
    EXPECT_TRUE(SameBits(a.coefficients, b.coefficients));
    EXPECT_TRUE(SameBits(a.basis.weights, b.basis.weights));
    EXPECT_TRUE(SameBits(a.basis.coefficientsInT, b.basis.coefficientsInT));
}

void ExpectUntouched(const Result& r) {
    EXPECT_FALSE(r.finished);
    EXPECT_EQ(std::vector<double>(r.fitted.size(), kUntouched), r.fitted);
    EXPECT_EQ(std::vector<double>(r.coefficients.size(), kUntouched), r.coefficients);
    EXPECT_EQ(kUntouched, r.basis.weightScale);
    EXPECT_TRUE(r.basis.weights.empty());
}

// Every round made, one after the other, as the method states them: the fitted values after
// `rounds` rounds, and (when asked) the round at which the coefficients first came back to
// earlier ones and the round they came back to.
struct PlainRounds {
    std::vector<double> fitted;
    long long repeatAt = -1;
    long long repeatOf = -1;
};

PlainRounds ReweightedPlain(const Points& p, int degree, long long rounds, bool findRepeat) {
    const Vec x(p.x.data(), p.x.size());
    const Vec y(p.y.data(), p.y.size());
    Vec t, weights, work, fitted;
    ToScaledVariable(x, ChangeOfVariableAboutMean(x), t);
    Vec coefficients = PolyFit(t, y, degree, Vec(x.size(), 1.0));
    PolyVal(coefficients, t, fitted);
    PlainRounds out;
    std::map<std::vector<double>, long long> seen;
    seen[std::vector<double>(coefficients.data(), coefficients.data() + coefficients.size())] = 0;
    for (long long round = 1; round <= rounds; ++round) {
        BisquareWeights(y, fitted, weights, work);
        const Vec refit = PolyFit(t, y, degree, weights);
        if (!AllFinite(refit, static_cast<std::size_t>(degree) + 1)) break;
        coefficients = refit;
        PolyVal(coefficients, t, fitted);
        if (findRepeat) {
            const auto [at, fresh] = seen.emplace(
                std::vector<double>(coefficients.data(), coefficients.data() + coefficients.size()), round);
            if (!fresh) {
                out.repeatAt = round;
                out.repeatOf = at->second;
                break;
            }
        }
    }
    out.fitted.assign(fitted.data(), fitted.data() + fitted.size());
    return out;
}

// Huge round counts on data whose rounds come to a fixed point or fall into a cycle: the result
// is that of the round where the whole count would end, found by making every round up to the
// first repeat.
TEST(ReweightingRounds, HugeCountsEndWhereEveryRoundWould) {
    const struct {
        const char* name;
        Points points;
        int degree;
    } cases[] = {
        {"noisy, degree 1 (a fixed point)", Noisy(9999, 1), 1},
        {"noisy, degree 4 (a cycle of some dozens)", Noisy(9999, 1), 4},
        {"alternating, degree 6 (a cycle of hundreds)", Alternating(9999), 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PlainRounds plain = ReweightedPlain(c.points, c.degree, 5000, true);
        ASSERT_GT(plain.repeatAt, 0) << "the rounds of this case no longer repeat";
        const long long tail = plain.repeatOf;
        const long long period = plain.repeatAt - plain.repeatOf;
        for (long long rounds : {static_cast<long long>(INT_MAX), tail + 3 * period + 1}) {
            // The weights of round tail came from the fit before the repeating ones: the cycle
            // holds the rounds after it.
            const long long same = tail + 1 + (rounds - tail - 1) % period;
            const Result huge = Reweighted(c.points, c.degree, static_cast<int>(rounds));
            EXPECT_TRUE(SameBits(ReweightedPlain(c.points, c.degree, same, false).fitted, huge.fitted))
                << rounds;
            ExpectSame(Reweighted(c.points, c.degree, static_cast<int>(same)), huge);
        }
    }
}

// Counts below the first repeat make every round: the same as the plain rounds.
TEST(ReweightingRounds, CountsBeforeAnyRepeatMakeEveryRound) {
    const Points p = Noisy(500, 3);
    for (int degree : {0, 2, 6})
        for (int rounds : {0, 1, 2, 3, 7, 20})
            EXPECT_TRUE(SameBits(ReweightedPlain(p, degree, rounds, false).fitted,
                                 Reweighted(p, degree, rounds).fitted))
                << degree << " " << rounds;
}

TEST(StoppablePolynomial, ProgressChangesNoResultAndCountsToTheEnd) {
    for (int degree : {0, 1, 3, 6}) {
        const Points p = Noisy(2000, 10 + static_cast<unsigned>(degree));
        for (int rounds : {-1, 0, 1, 10}) {
            SCOPED_TRACE(testing::Message() << "degree " << degree << " rounds " << rounds);
            FitProgress progress;
            const Result plain = rounds < 0 ? Robust(p, degree) : Reweighted(p, degree, rounds);
            const Result watched =
                rounds < 0 ? Robust(p, degree, &progress) : Reweighted(p, degree, rounds, &progress);
            EXPECT_TRUE(plain.finished);
            EXPECT_TRUE(watched.finished);
            ExpectSame(plain, watched);
            EXPECT_EQ(1.0, progress.Fraction());
        }
    }
}

TEST(StoppablePolynomial, StopBeforeTheStartWritesNothing) {
    const Points p = Noisy(300, 4);
    for (int rounds : {-1, 0, 5}) {
        FitProgress progress;
        progress.RequestStop();
        ExpectUntouched(rounds < 0 ? Robust(p, 3, &progress) : Reweighted(p, 3, rounds, &progress));
    }
}

// Rounds that never repeat run until the stop: degree 6 on noisy data, as good as endless.
TEST(StoppablePolynomial, StopBetweenRoundsWritesNothing) {
    const Points p = Noisy(9999, 5);
    FitProgress progress;
    Result r;
    const double seen = test::StopPartWay(progress, [&] { r = Reweighted(p, 6, INT_MAX, &progress); });
    ExpectUntouched(r);
    EXPECT_GT(seen, 0.0);
    EXPECT_LT(seen, 1.0);
}

}  // namespace
}  // namespace vantrel

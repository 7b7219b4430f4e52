#!/usr/bin/env python3
"""Polynomial mode written out step by step in plain Python floats (IEEE doubles, no fused
operations), run against the compiled entry routines through fit_driver: fitted values must
agree to within a few units in the last place. The printed coefficients are refined in extended
precision, which plain doubles cannot follow step by step; each must lie no farther from the
exact weighted least-squares solution (rational arithmetic, with the weights of the fit that
stands) than the plain conversion does, give or take a few units of rounding.
Usage: reference_check.py path/to/fit_driver"""

import math
from fractions import Fraction
import random
import struct
import subprocess
import sys

MAX_ULPS = 4

NAN = float("nan")
PIVOT_TOLERANCE = 2.220446049250313e-12
MIN_SCALE = 1e-20
EXACT_FIT_RELATIVE = 5e-7


def divide(a, b):
    """IEEE division, which Python refuses for a zero divisor."""
    if b != 0:
        return a / b
    if a != a or a == 0:
        return NAN
    return math.copysign(math.inf, a) * math.copysign(1.0, b)


def total(values):
    s = 0.0
    for v in values:
        s += v
    return s


def median(values):
    ordered = sorted(values)
    n = len(ordered)
    if n % 2:
        return ordered[n // 2]
    return (ordered[n // 2 - 1] + ordered[n // 2]) * 0.5


def invert(matrix):
    """Gauss-Jordan with row pivoting; None when a pivot is below the tolerance."""
    n = len(matrix)
    a = [row[:] for row in matrix]
    perm = list(range(n))
    for k in range(n):
        p, best = k, abs(a[k][k])
        for i in range(k + 1, n):
            if abs(a[i][k]) > best:
                p, best = i, abs(a[i][k])
        if best < PIVOT_TOLERANCE:
            return None
        if p != k:
            a[k], a[p] = a[p], a[k]
            perm[k], perm[p] = perm[p], perm[k]
        reciprocal = 1.0 / a[k][k]
        a[k][k] = 1.0
        a[k] = [v * reciprocal for v in a[k]]
        for j in range(n):
            if j != k:
                f = a[j][k]
                a[j][k] = 0.0
                a[j] = [a[j][c] - f * a[k][c] for c in range(n)]
    for j in range(n):
        if perm[j] != j:
            l = next(l for l in range(j + 1, n) if perm[l] == j)
            for row in a:
                row[j], row[l] = row[l], row[j]
            perm[j], perm[l] = perm[l], perm[j]
    return a


def polyfit(x, y, degree, w=None):
    n, u = len(x), degree + 1
    w = w or [1.0] * n
    a = [[0.0] * u for _ in range(u)]
    b = [0.0] * u
    powers = [1.0] * n
    wy = [w[i] * y[i] for i in range(n)]
    a[0][0], b[0] = total(w), total(wy)
    for k in range(1, 2 * degree + 1):
        powers = [powers[i] * x[i] for i in range(n)]
        if k <= degree:
            b[k] = total(wy[i] * powers[i] for i in range(n))
        s = total(w[i] * powers[i] for i in range(n))
        for j in range(max(0, k - degree), min(degree, k) + 1):
            a[j][k - j] = s
    inverse = invert(a)
    if inverse is None:
        return [NAN] * u
    return [total(inverse[r][e] * b[e] for e in range(u)) for r in range(u)]


def polyval(c, x):
    out = []
    for xi in x:
        r = c[-1]
        for k in range(len(c) - 2, -1, -1):
            r = r * xi + c[k]
        out.append(r)
    return out


def power_of_two_scale(largest):
    if not largest > 0 or math.isinf(largest):
        return 1.0
    s = 1.0
    while s < largest and s < 2.0 ** 1023:
        s *= 2.0
    while s / 2 >= largest:
        s /= 2.0
    return s


def scaled_variable(x):
    """t = (x - mean) / s with s the power of two putting max |x - mean| / s in (0.5, 1]."""
    centre = total(x) / len(x)
    largest = 0.0
    for v in x:
        d = abs(v - centre)
        if not math.isfinite(d):
            largest = math.inf
            break
        largest = max(largest, d)
    s = power_of_two_scale(largest)
    return centre, s, [(v - centre) / s for v in x]


def coefficients_in_x(c, centre, s, y_mean=None):
    u = len(c)
    unscaled = []
    for k in range(u):
        sk = 1.0
        for _ in range(k):
            sk = sk * s
        unscaled.append(c[k] / sk)
    out = []
    for j in range(u):
        acc = 0.0
        for k in range(j, u):
            shift = 1.0
            for _ in range(k - j):
                shift = shift * -centre
            acc += float(math.comb(k, j)) * shift * unscaled[k]
        out.append(acc)
    if y_mean is not None:
        out[0] = out[0] + y_mean
    return out


def finite(c):
    return all(math.isfinite(v) for v in c)


def bisquare_weights(y, f):
    a = [abs(y[i] - f[i]) for i in range(len(y))]
    cutoff = 6 * median(a)
    weights = []
    for ai in a:
        u = divide(ai, cutoff)
        if not u < 1:
            u = 1.0
        weights.append((1 - u * u) * (1 - u * u))
    return weights


def biweight_scale(r):
    n = len(r)
    a = [abs(v) for v in r]
    s = median(a) / 0.6745
    if s < MIN_SCALE:
        s = (total(a) / n) / 0.8
        if s < MIN_SCALE:
            return 0.0
    big_s, d, inside = 0.0, 0.0, 0
    for ri in r:
        u = ri / (6 * s)
        if u * u <= 1:
            inside += 1
            v = 1 - u * u
            big_s += (ri * ri) * (v * v * v * v)
            d += v * (1 - 5 * (u * u))
    if inside < 3:
        return -1.0
    q = divide(n * big_s, d * (d - 1))
    return math.sqrt(q) if q > 0 else 0.0


def biweight_step(y, f, tuning=6.0):
    """(go, scale, inliers, weights); the relative test needs 3 usable fitted values."""
    n = len(y)
    r = [y[i] - f[i] for i in range(n)]
    scale = biweight_scale(r)
    if scale < MIN_SCALE:
        return False, scale, None, None
    relative = [abs(r[i] / f[i]) for i in range(n) if abs(f[i]) > MIN_SCALE]
    if len(relative) >= 3 and median(relative) < EXACT_FIT_RELATIVE:
        return False, scale, None, None
    weights, clipped = [], 0
    for ri in r:
        u = abs(ri) / (tuning * scale)
        if u > 1:
            u, clipped = 1.0, clipped + 1
        weights.append(1 - u * u)
    s = total(weights)
    return True, scale, n - clipped, [divide(v, s) for v in weights]


def reweighted(x, y, degree, rounds):
    """(coefficients, fitted values, weights of the fit that stands)."""
    centre, s, t = scaled_variable(x)
    w = [1.0] * len(x)
    c = polyfit(t, y, degree, w)
    f = polyval(c, t)
    for _ in range(rounds):
        candidate = bisquare_weights(y, f)
        refit = polyfit(t, y, degree, candidate)
        if not finite(refit):
            break
        c, f, w = refit, polyval(refit, t), candidate
    return coefficients_in_x(c, centre, s), f, w


def robust(x, y, degree, max_fits=25):
    n, u = len(x), degree + 1
    y_mean = total(y) / n
    centre, s, t = scaled_variable(x)
    yc = [v - y_mean for v in y]
    c = polyfit(t, yc, degree)
    go, scale, inliers, w = biweight_step(yc, polyval(c, t))
    fit_weights = [1.0] * n
    too_few = go and inliers < u
    tolerance = max(0.03 * math.sqrt(0.5 / (n - 1)), 5e-7) if n > 1 else math.inf
    if go and not too_few and tolerance < 1e10:
        previous = min(100 * scale, 1e20)
        for _ in range(max_fits):
            start = scale
            refit = polyfit(t, yc, degree, w)
            if not finite(refit):
                break
            c, fit_weights = refit, w
            go, scale, step_inliers, step_weights = biweight_step(yc, polyval(c, t))
            if not go:
                break
            inliers, w = step_inliers, step_weights
            if inliers < u:
                too_few = True
                break
            if min(abs((start - scale) / scale), abs((previous - scale) / scale)) <= tolerance:
                break
            previous = start
    f = [v + y_mean for v in polyval(c, t)]
    return ([0.0] * u if too_few else coefficients_in_x(c, centre, s, y_mean)), f, fit_weights


def exact_solution(x, y, degree, w):
    """The weighted least-squares coefficients in powers of x, exactly; None when singular or
    when a value is not finite."""
    if not all(math.isfinite(v) for v in x + y + w):
        return None
    u = degree + 1
    pairs = [(Fraction(xi), Fraction(yi), Fraction(wi)) for xi, yi, wi in zip(x, y, w) if wi != 0]
    power = [Fraction(0)] * (2 * u - 1)
    rhs = [Fraction(0)] * u
    for xi, yi, wi in pairs:
        p = wi
        for k in range(2 * u - 1):
            power[k] += p
            if k < u:
                rhs[k] += p * yi
            p *= xi
    a = [[power[j + l] for l in range(u)] + [rhs[j]] for j in range(u)]
    for col in range(u):
        pivot = next((r for r in range(col, u) if a[r][col] != 0), None)
        if pivot is None:
            return None
        a[col], a[pivot] = a[pivot], a[col]
        for r in range(u):
            if r != col and a[r][col] != 0:
                f = a[r][col] / a[col][col]
                a[r] = [v - f * pv for v, pv in zip(a[r], a[col])]
    return [a[j][u] / a[j][j] for j in range(u)]


def coefficient_failures(got, plain, x, y, w):
    """Coefficients that are farther from the exact solution than the plain conversion, by more
    than 4 ulps of the exact value plus 8 rounding units of the data's size at that power."""
    if not finite(plain) or all(v == 0.0 for v in plain):
        return [j for j in range(len(got)) if ulps(got[j], plain[j]) > MAX_ULPS]
    exact = exact_solution(x, y, len(got) - 1, w)
    if exact is None:
        return [j for j in range(len(got)) if not math.isfinite(got[j])]
    size_y = max(abs(v) for v in y)
    size_x = max(1.0, max(abs(v) for v in x))
    failures = []
    for j, (g, p, e) in enumerate(zip(got, plain, exact)):
        if not math.isfinite(g):
            failures.append(j)
            continue
        allowance = 4 * math.ulp(float(e)) + 8 * 2.0 ** -52 * size_y / size_x ** j
        if abs(Fraction(g) - e) > abs(Fraction(p) - e) + Fraction(allowance):
            failures.append(j)
    return failures


def ulps(a, b):
    if math.isnan(a) and math.isnan(b):
        return 0
    if a == b:
        return 0
    if math.isnan(a) or math.isnan(b):
        return 1 << 62

    def ordered(v):
        i = struct.unpack('<q', struct.pack('<d', v))[0]
        return -(i & 0x7fffffffffffffff) if i < 0 else i
    return abs(ordered(a) - ordered(b))


def cases():
    rng = random.Random(4)
    for _ in range(40):
        n = rng.choice([5, 8, 31, 200])
        base = rng.choice([0.0, 1990.0, 400.0, -3.0])
        step = rng.choice([1.0, 0.001, 0.37])
        x = [base + step * i + rng.uniform(0, step * 0.3) for i in range(n)]
        y = [math.sin(v * 0.1) * 5 + rng.gauss(0, 0.3) + (30 if rng.random() < 0.08 else 0) for v in x]
        yield x, y, [rng.randint(0, 6)]
    years = [1990.0 + i for i in range(31)]
    seconds = [0.001 * i for i in range(1000)]
    special = [
        ([float(i) for i in range(8)], [10.1, 11.0, 9.2, 10.3, 12.1, 8.4, 10.0, 100.0]),
        ([float(i) for i in range(10)], [5.0] * 10),
        ([float(i) for i in range(10)], [2.0 * i + 1 for i in range(10)]),
        (years, [((v - 2000) * 0.01) ** 3 - (v - 2000) * 0.2 for v in years]),
        (seconds, [math.cos(v * 7) for v in seconds]),
        ([0.0, 1, 2, 3, 4], [2.0, 0, 0, 0, -2]),
        ([3.0] * 6, [1.0, 2, 3, 4, 5, 6]),
        ([2.5], [4.0]),
    ]
    for x, y in special:
        yield x, y, range(7)


def main():
    jobs, expected = [], []
    for x, y, degrees in cases():
        for d in degrees:
            for mode in (0, 3, 10, -1):
                jobs.append(f"{d} {mode} {len(x)}\n" + "".join(f"{a!r} {b!r}\n" for a, b in zip(x, y)))
                c, f, w = reweighted(x, y, d, mode) if mode >= 0 else robust(x, y, d)
                expected.append((f"degree {d} rounds {mode} n {len(x)}", c, f, x, y, w))
    out = subprocess.run([sys.argv[1]], input="".join(jobs), capture_output=True, text=True, check=True).stdout
    lines = out.splitlines()
    assert len(lines) == len(expected), f"{len(lines)} results for {len(expected)} jobs"
    failures = 0
    for line, (name, plain, want, x, y, w) in zip(lines, expected):
        got = [float.fromhex(v) for v in line.split()]
        if len(got) != len(plain) + len(want):
            failures += 1
            print(f"{name}: {len(got)} values for {len(plain) + len(want)}")
            continue
        worst = max(ulps(a, b) for a, b in zip(got[len(plain):], want))
        if worst > MAX_ULPS:
            failures += 1
            print(f"{name}: fitted values {worst} ulps apart")
        bad = coefficient_failures(got[:len(plain)], plain, x, y, w)
        if bad:
            failures += 1
            print(f"{name}: coefficients {bad} farther from the exact solution than plain")
    print(f"{len(expected)} fits compared, {failures} beyond {MAX_ULPS} ulps")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Works out the statistics of small weighted polynomial fits in exact rational arithmetic,
straight from their definitions (normal equations in powers of x, no change of variable), and
prints them as the table of FitStatisticsTest.cpp. Square roots are taken to 40 digits at the
end. Run it again after changing a case and paste its output into the test."""

from decimal import Decimal, getcontext
from fractions import Fraction as F

getcontext().prec = 40

# name, x, y, degree, weights (None: all 1). Every value is exact in binary.
POLYNOMIAL_CASES = [
    ("LineSixPoints", [1, 2, 3, 4, 5, 6], [1, 3, 2, 5, 4, 7], 1, None),
    ("QuadraticWeighted", [0, 1, 2, 3, 4, 5, 6, 7], [2.5, 1, 0.5, 1.5, 40, 4.25, 7, 9.5], 2,
     [1, 0.5, 2, 1, 0, 1, 1.5, 0.75]),
    ("YearsLine", [1995, 1996, 1997, 1998, 1999, 2000, 2001, 2002, 2003, 2004],
     [10.5, 11, 12.75, 12.5, 14, 15.5, 15.25, 17, 18.5, 18.75], 1, None),
    ("CubicNanometres", [495, 496.5, 498, 499, 500, 501.25, 502, 503.5, 505],
     [3, 2.5, 2.25, 2, 2.5, 3.5, 3.25, 4.75, 6], 3, None),
    ("LevelWeighted", [0, 1, 2, 3, 4], [1, 2, 4, 8, 16], 0, [0.25, 1, 1, 1, 0.5]),
    ("NoResidualDf", [0, 1, 3], [1, 0, 5], 2, None),
    ("NoSpreadInY", [0, 1, 2, 3], [2.5, 2.5, 2.5, 2.5], 1, None),
]


def invert(a):
    n = len(a)
    m = [row[:] + [F(int(i == j)) for j in range(n)] for i, row in enumerate(a)]
    for c in range(n):
        p = next(r for r in range(c, n) if m[r][c] != 0)
        m[c], m[p] = m[p], m[c]
        pivot = m[c][c]
        m[c] = [v / pivot for v in m[c]]
        for r in range(n):
            if r != c and m[r][c] != 0:
                f = m[r][c]
                m[r] = [v - f * w for v, w in zip(m[r], m[c])]
    return [row[n:] for row in m]


def root(q):
    if q < 0:
        raise ValueError("negative variance")
    return Decimal(q.numerator) / Decimal(q.denominator) if q == 0 else (
        Decimal(q.numerator) / Decimal(q.denominator)).sqrt()


def number(v):
    if v is None:
        return "kNaN"
    if isinstance(v, F):
        v = Decimal(v.numerator) / Decimal(v.denominator)
    return format(v, ".17g") if v != 0 else "0.0"


def polynomial(x, y, degree, weights):
    x = [F(v) for v in x]
    y = [F(v) for v in y]
    w = [F(v) for v in weights] if weights else [F(1)] * len(x)
    u = degree + 1
    rows = [[xi ** k for k in range(u)] for xi in x]
    a = [[sum(wi * r[j] * r[l] for wi, r in zip(w, rows)) for l in range(u)] for j in range(u)]
    b = [sum(wi * yi * r[j] for wi, yi, r in zip(w, y, rows)) for j in range(u)]
    inv = invert(a)
    beta = [sum(inv[j][k] * b[k] for k in range(u)) for j in range(u)]
    fit = [sum(bk * rk for bk, rk in zip(beta, r)) for r in rows]
    counted = [i for i in range(len(x)) if w[i] > 0]
    n = len(counted)
    rss = sum(w[i] * (y[i] - fit[i]) ** 2 for i in counted)
    mean = sum(w[i] * y[i] for i in counted) / sum(w[i] for i in counted)
    tss = sum(w[i] * (y[i] - mean) ** 2 for i in counted)
    r2 = 1 - rss / tss if tss else None
    df = n - u
    s2 = rss / df if df > 0 else None
    lev = [sum(r[j] * inv[j][l] * r[l] for j in range(u) for l in range(u)) for r in rows]
    enp = sum(w[i] * lev[i] for i in counted)
    return {
        "n": n,
        "sd": root(s2) if s2 is not None else None,
        "r2": r2,
        "adj": 1 - (1 - r2) * F(n - 1, df) if df > 0 and r2 is not None else None,
        "df": df,
        "enp": enp,
        "coefSe": [root(s2 * inv[j][j]) if s2 is not None else None for j in range(u)],
        "fitSe": [root(s2 * h) if s2 is not None else None for h in lev],
    }


# name, x, y, half-window h, degree: the local smoother with tricube weights and no robustness
# rounds, whose fitted values are L y with L worked out exactly.
SMOOTHING_CASES = [
    ("EvenlySpacedLine", [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11],
     [1, 2.5, 2, 4, 3.5, 6, 5, 7.5, 7, 9, 8.25, 10], 2, 1),
    ("UnevenQuadratic", [0, 0.5, 1.5, 2, 3, 3.25, 4, 5.5, 6, 7], [3, 2, 1.5, 1, 1.25, 1, 2, 3.5, 4, 6.5], 3, 2),
    ("LevelWindows", [0, 1, 2, 3, 4, 5, 6, 7], [1, 4, 2, 5, 3, 6, 4, 7], 1, 0),
]


def tricube(window, target):
    d = [abs(v - window[target]) for v in window]
    big = max(d)
    return [(1 - (v / big) ** 3) ** 3 for v in d]


def smoother_matrix(x, h, degree):
    n, length = len(x), 2 * h + 1
    rows = []
    for i in range(n):
        if i < h:
            start, target = 0, i
        elif i >= n - h:
            start, target = n - length, i - (n - length)
        else:
            start, target = i - h, h
        wx = x[start:start + length]
        w = tricube(wx, target)
        u = degree + 1
        a = [[sum(wk * xk ** (j + l) for wk, xk in zip(w, wx)) for l in range(u)] for j in range(u)]
        inv = invert(a)
        g = [sum(inv[j][l] * wx[target] ** l for l in range(u)) for j in range(u)]
        row = [F(0)] * n
        for k in range(length):
            row[start + k] = w[k] * sum(g[j] * wx[k] ** j for j in range(u))
        rows.append(row)
    return rows


def smoothing(x, y, h, degree):
    x = [F(v) for v in x]
    y = [F(v) for v in y]
    n = len(x)
    L = smoother_matrix(x, h, degree)
    fit = [sum(lij * yj for lij, yj in zip(row, y)) for row in L]
    rss = sum((yi - fi) ** 2 for yi, fi in zip(y, fit))
    mean = sum(y) / n
    tss = sum((yi - mean) ** 2 for yi in y)
    trace = sum(L[i][i] for i in range(n))
    squares = [sum(v * v for v in row) for row in L]
    delta1 = n - 2 * trace + sum(squares)
    s2 = rss / delta1
    r2 = 1 - rss / tss
    return {
        "n": n, "sd": root(s2), "r2": r2, "adj": 1 - (1 - r2) * F(n - 1) / delta1, "df": delta1,
        "enp": trace, "coefSe": [], "fitSe": [root(s2 * q) for q in squares],
        "own": [L[i][i] for i in range(n)], "squares": squares,
    }


def vector(values):
    return "{" + ", ".join(number(v) if not isinstance(v, (int, float)) else repr(float(v)) for v in values) + "}"


def main():
    print("// Generated by exact_statistics.py.")
    print("const PolynomialCase kPolynomialCases[] = {")
    for name, x, y, degree, weights in POLYNOMIAL_CASES:
        s = polynomial(x, y, degree, weights)
        print(f"    {{\"{name}\", {vector(x)}, {vector(y)}, {degree}, {vector(weights or [])},")
        print(f"     {s['n']}, {number(s['sd'])}, {number(s['r2'])}, {number(s['adj'])}, {s['df']}.0, "
              f"{number(s['enp'])},")
        print(f"     {{{', '.join(number(v) for v in s['coefSe'])}}},")
        print(f"     {{{', '.join(number(v) for v in s['fitSe'])}}}}},")
    print("};")
    print()
    print("const SmoothingCase kSmoothingCases[] = {")
    for name, x, y, h, degree in SMOOTHING_CASES:
        s = smoothing(x, y, h, degree)
        print(f"    {{\"{name}\", {vector(x)}, {vector(y)}, {h}, {degree},")
        print(f"     {s['n']}, {number(s['sd'])}, {number(s['r2'])}, {number(s['adj'])}, {number(s['df'])}, "
              f"{number(s['enp'])},")
        print(f"     {{{', '.join(number(v) for v in s['own'])}}},")
        print(f"     {{{', '.join(number(v) for v in s['squares'])}}},")
        print(f"     {{{', '.join(number(v) for v in s['fitSe'])}}}}},")
    print("};")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Polynomial mode against numpy: a least-squares polyfit followed by 10 rounds of bisquare
reweighting, on the 9999 points of bench/BenchData.h, timed side by side with
FitPolynomialReweighted (bench_numeric). Then a million points of the same formula: the Fit
command (bench_statistics, with and without the statistics) at Robust iter 0 against one
numpy.polyfit, at Robust iter 10 against ten weighted numpy.polyfit calls.
Usage: compare_numpy.py [build-dir]"""

import json
import statistics
import subprocess
import sys
import time
from pathlib import Path

try:
    import numpy as np
except ImportError:
    np = None

POINTS = 9999
ROUNDS = 10
DEGREES = (1, 3, 6)
TARGET_DEGREE = 3
TARGET_RATIO = 0.2  # at most a fifth of numpy's time
SCALE_POINTS = 1000000
SCALE_DEGREES = (3, 6)
SCALE_ROUNDS = (0, 10)
SCALE_TARGET = 0.3  # at most this share of numpy's time at a million points
STATS_TARGET = 1.3  # the statistics at Robust iter 0: at most this times the fit without them


def bench_data(n=POINTS):
    """The same formula as MakeBenchData in bench/BenchData.h."""
    i = np.arange(n, dtype=float)
    x = 0.01 * i + 0.004 * np.sin(1.7 * i)
    noise = 0.3 * np.sin(12.9898 * i) * np.cos(78.233 * i)
    y = 2.0 + 0.5 * x - 0.03 * x * x + 0.001 * x * x * x + noise
    y[np.arange(n) % 97 == 0] += 25.0
    return x, y


def numpy_reweighted(x, y, degree, rounds):
    coefficients = np.polyfit(x, y, degree)
    for _ in range(rounds):
        residual = np.abs(y - np.polyval(coefficients, x))
        u = np.minimum(residual / (6.0 * np.median(residual)), 1.0)
        weights = (1.0 - u * u) ** 2
        # polyfit weights multiply the residuals, not their squares.
        coefficients = np.polyfit(x, y, degree, w=np.sqrt(weights))
    return coefficients


def time_numpy(x, y, degree, repeats=30):
    numpy_reweighted(x, y, degree, ROUNDS)  # warm-up
    times = []
    for _ in range(repeats):
        start = time.process_time()
        numpy_reweighted(x, y, degree, ROUNDS)
        times.append(time.process_time() - start)
    return statistics.median(times) * 1e3


def median_cpu_ms(program, benchmark_filter, repetitions=5):
    out = subprocess.run(
        [str(program), f"--benchmark_filter={benchmark_filter}",
         "--benchmark_format=json", f"--benchmark_repetitions={repetitions}"],
        check=True, capture_output=True, text=True).stdout
    runs = [b for b in json.loads(out)["benchmarks"] if b.get("run_type") == "iteration"]
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
    return statistics.median(b["cpu_time"] * scale[b["time_unit"]] for b in runs)


def time_vantrel(build, degree):
    program = Path(build) / "bench" / "bench_numeric"
    return median_cpu_ms(program, f"^BM_FitPolynomialReweighted10/{degree}$")


def time_numpy_at_scale(x, y, degree, rounds, repeats=5):
    """One polyfit (rounds 0), or the rounds' weighted polyfit calls alone (bisquare weights of
    the first fit's residuals, made before the clock starts)."""
    coefficients = np.polyfit(x, y, degree)
    residual = np.abs(y - np.polyval(coefficients, x))
    u = np.minimum(residual / (6.0 * np.median(residual)), 1.0)
    w = np.sqrt((1.0 - u * u) ** 2)
    times = []
    for _ in range(repeats):
        start = time.process_time()
        if rounds == 0:
            np.polyfit(x, y, degree)
        for _ in range(rounds):
            np.polyfit(x, y, degree, w=w)
        times.append(time.process_time() - start)
    return statistics.median(times) * 1e3


def at_scale(build):
    """The million-point table; 0 when every goal is met."""
    x, y = bench_data(SCALE_POINTS)
    program = Path(build) / "bench" / "bench_statistics"
    print(f"== Polynomial mode, {SCALE_POINTS} points: median CPU time (ms); Robust iter 10 against "
          f"{SCALE_ROUNDS[-1]} weighted polyfit calls")
    print(f"{'degree':>6} {'robust':>6} {'numpy':>10} {'vantrel':>10} {'ratio':>7} {'+stats':>10} "
          f"{'stats x':>8}")
    verdict = 0
    for degree in SCALE_DEGREES:
        for rounds in SCALE_ROUNDS:
            reference = time_numpy_at_scale(x, y, degree, rounds)
            case = f"^BM_FitAtScale/points:{SCALE_POINTS}/polynomial:1/robust:{rounds}/degree:{degree}"
            ours = median_cpu_ms(program, f"{case}/stats:0/", 3)
            with_stats = median_cpu_ms(program, f"{case}/stats:1/", 3)
            ratio = ours / reference
            notes = [f"<= {SCALE_TARGET:g}: {'met' if ratio <= SCALE_TARGET else 'MISSED'}"]
            verdict |= ratio > SCALE_TARGET
            if rounds == 0:
                ok = with_stats / ours <= STATS_TARGET
                notes.append(f"stats <= {STATS_TARGET:g}x: {'met' if ok else 'MISSED'}")
                verdict |= not ok
            print(f"{degree:>6} {rounds:>6} {reference:>10.1f} {ours:>10.1f} {ratio:>7.3f} {with_stats:>10.1f} "
                  f"{with_stats / ours:>8.2f}  {'; '.join(notes)}")
    return int(verdict)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    if np is None:
        print("== Polynomial mode against numpy: skipped, numpy is not installed (Debian's python3-numpy)")
        return 0
    x, y = bench_data()
    # CPU time on both sides, so that other work on the machine does not tilt the comparison.
    print(f"== Polynomial mode, {POINTS} points, {ROUNDS} bisquare rounds: median CPU time (ms)")
    print(f"{'degree':>6} {'numpy':>10} {'vantrel':>10} {'ratio':>8}")
    verdict = 0
    for degree in DEGREES:
        reference = time_numpy(x, y, degree)
        ours = time_vantrel(build, degree)
        ratio = ours / reference
        note = ""
        if degree == TARGET_DEGREE:
            ok = ratio <= TARGET_RATIO
            note = f"  target <= {TARGET_RATIO:g}: {'met' if ok else 'MISSED'}"
            verdict = 0 if ok else 1
        print(f"{degree:>6} {reference:>10.3f} {ours:>10.3f} {ratio:>8.3f}{note}")
    print()
    return verdict | at_scale(build)


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Polynomial mode against numpy: a least-squares polyfit followed by 10 rounds of bisquare
reweighting, on the 9999 points of bench/BenchData.h, timed side by side with
FitPolynomialReweighted (bench_numeric). Usage: compare_numpy.py [build-dir]"""

import json
import statistics
import subprocess
import sys
import time
from pathlib import Path

import numpy as np

POINTS = 9999
ROUNDS = 10
DEGREES = (1, 3, 6)
TARGET_DEGREE = 3
TARGET_RATIO = 0.2  # at most a fifth of numpy's time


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


def time_vantrel(build, degree):
    program = Path(build) / "bench" / "bench_numeric"
    out = subprocess.run(
        [str(program), f"--benchmark_filter=^BM_FitPolynomialReweighted10/{degree}$",
         "--benchmark_format=json", "--benchmark_repetitions=5"],
        check=True, capture_output=True, text=True).stdout
    runs = [b for b in json.loads(out)["benchmarks"] if b.get("run_type") == "iteration"]
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
    return statistics.median(b["cpu_time"] * scale[b["time_unit"]] for b in runs)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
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
    return verdict


if __name__ == "__main__":
    sys.exit(main())

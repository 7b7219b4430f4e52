#!/usr/bin/env python3
"""The Python module vantrel side by side with what Python users fit with today, in one run:

1. vantrel.smooth against statsmodels' lowess (9,999 points at h 50, 3 rounds; 100,000 points);
2. vantrel.polynomial against numpy.polyfit, degree 3 on a million points: time and agreement;
3. the cost of a call on 100 points beyond the fit itself (bench_call times the fit alone);
4. fits in two Python threads against one: the throughput the released GIL gives.

Times are medians of several runs, wall clock and CPU time of the whole process (ours: every
thread). The machine's load average is printed with each table, as other work on it slows the
wall clock. Usage: compare_python.py [build-dir]"""

import json
import os
import statistics
import subprocess
import sys
import time
from concurrent.futures import ProcessPoolExecutor, ThreadPoolExecutor
from pathlib import Path

import numpy as np

from compare_numpy import bench_data

LOWESS_GOAL = 30.0  # at least this many times faster than statsmodels at 9,999 points
OVERHEAD_GOAL_US = 20.0  # at most this much a call beyond the fit
THREADS_GOAL = 1.6  # two threads' throughput over one's, where one fit runs on one core


def load():
    return "load average {:.2f} {:.2f} {:.2f}".format(*os.getloadavg())


def timed(work, runs):
    """Median wall and CPU seconds of runs calls of work."""
    walls, cpus = [], []
    for _ in range(runs):
        wall, cpu = time.perf_counter(), time.process_time()
        work()
        cpus.append(time.process_time() - cpu)
        walls.append(time.perf_counter() - wall)
    return statistics.median(walls), statistics.median(cpus)


def verdict(ok):
    return "met" if ok else "MISSED"


def compare_lowess(vantrel):
    from statsmodels.nonparametric.smoothers_lowess import lowess

    print(f"== vantrel.smooth against statsmodels lowess, degree 1, h 50, 3 rounds ({load()})")
    print("   lowess(y, x, frac=101/n, it=3, delta=0); median of runs, ms")
    print(f"{'points':>8} {'lowess wall':>12} {'ours wall':>10} {'ratio':>7} {'lowess cpu':>11} "
          f"{'ours cpu':>9} {'ratio':>7}  goal")
    missed = False
    for n, runs, reference_runs in ((9999, 30, 5), (100000, 5, 2)):
        x, y = bench_data(n)
        theirs = timed(lambda: lowess(y, x, frac=101 / n, it=3, delta=0.0, return_sorted=False),
                       reference_runs)
        ours = timed(lambda: vantrel.smooth(x, y, half_window=50, robust=3), runs)
        wall_ratio, cpu_ratio = theirs[0] / ours[0], theirs[1] / ours[1]
        goal = ""
        if n == 9999:
            ok = min(wall_ratio, cpu_ratio) >= LOWESS_GOAL
            missed |= not ok
            goal = f">= {LOWESS_GOAL:g}x (wall and cpu): {verdict(ok)}"
        print(f"{n:>8} {theirs[0] * 1e3:>12.1f} {ours[0] * 1e3:>10.2f} {wall_ratio:>7.1f} "
              f"{theirs[1] * 1e3:>11.1f} {ours[1] * 1e3:>9.2f} {cpu_ratio:>7.1f}  {goal}")
    print("   (the robust rounds differ: lowess takes its weights from all residuals at once,")
    print("   vantrel.smooth from each window's own, so the curves are not compared)")
    return missed


def compare_polyfit(vantrel):
    n = 1_000_000
    x, y = bench_data(n)
    print(f"\n== vantrel.polynomial against numpy.polyfit, degree 3, {n:,} points ({load()})")
    theirs = timed(lambda: np.polyfit(x, y, 3), 5)
    ours = timed(lambda: vantrel.polynomial(x, y, degree=3, robust=0), 5)
    print(f"{'':>10} {'wall ms':>9} {'cpu ms':>9}")
    print(f"{'polyfit':>10} {theirs[0] * 1e3:>9.1f} {theirs[1] * 1e3:>9.1f}")
    print(f"{'vantrel':>10} {ours[0] * 1e3:>9.1f} {ours[1] * 1e3:>9.1f}")
    print(f"{'ratio':>10} {theirs[0] / ours[0]:>9.1f} {theirs[1] / ours[1]:>9.1f}   (polyfit's time / ours)")
    reference = np.polyfit(x, y, 3)[::-1]
    fit = vantrel.polynomial(x, y, degree=3, robust=0)
    their_fitted = np.polyval(reference[::-1], x)
    span = np.ptp(y)
    print("   agreement (coefficients constant term first):")
    print("   " + "  ".join(f"{a:.15g}" for a in fit.coefficients) + "   vantrel")
    print("   " + "  ".join(f"{a:.15g}" for a in reference) + "   polyfit")
    relative = np.abs(fit.coefficients - reference) / np.abs(reference)
    print(f"   largest relative difference of a coefficient {relative.max():.2e}; of the fitted values "
          f"{np.abs(fit.fitted - their_fitted).max() / span:.2e} of the Y range")
    # Which coefficients come closer to the least-squares minimum: the residuals in extended
    # precision, so that the rounding of values near 1e9 does not hide the difference.
    xl, yl = x.astype(np.longdouble), y.astype(np.longdouble)

    def squares(coefficients):
        c = np.asarray(coefficients, dtype=np.longdouble)
        residual = yl - (((c[3] * xl + c[2]) * xl + c[1]) * xl + c[0])
        return float(np.sum(residual * residual))
    print(f"   residual sum of squares (extended precision): vantrel {squares(fit.coefficients):.16g}, "
          f"polyfit {squares(reference):.16g}")


def core_times(build):
    program = Path(build) / "bench" / "bench_call"
    out = subprocess.run([str(program), "--benchmark_format=json", "--benchmark_repetitions=5"],
                         check=True, capture_output=True, text=True).stdout
    runs = [b for b in json.loads(out)["benchmarks"] if b.get("run_type") == "iteration"]
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}
    times = {}
    for name in ("polynomial:0/robust:10", "polynomial:1/robust:0"):
        times[name] = statistics.median(b["cpu_time"] * scale[b["time_unit"]] for b in runs
                                        if b["run_name"].endswith(name))
    return times


def call_overhead(vantrel, build):
    x, y = bench_data(100)
    core = core_times(build)
    calls = 20000
    print(f"\n== A call on 100 points beyond the fit itself ({load()})")
    print(f"{'call':<44} {'call us':>8} {'fit us':>7} {'overhead us':>12}  goal")
    missed = False
    for label, call, name in (
            ("vantrel.smooth(x, y)  (h 3, 10 rounds)", lambda: vantrel.smooth(x, y), "polynomial:0/robust:10"),
            ("vantrel.polynomial(x, y, robust=0)", lambda: vantrel.polynomial(x, y, robust=0),
             "polynomial:1/robust:0")):
        _, cpu = timed(lambda: [call() for _ in range(calls)], 5)
        per_call = cpu / calls * 1e6
        overhead = per_call - core[name]
        ok = overhead < OVERHEAD_GOAL_US
        missed |= not ok
        print(f"{label:<44} {per_call:>8.2f} {core[name]:>7.2f} {overhead:>12.2f}  "
              f"< {OVERHEAD_GOAL_US:g}: {verdict(ok)}")
    print("   (CPU time per call, median of 5 runs of 20,000 calls; the fit alone from bench_call)")
    return missed


def overlap(intervals):
    """Seconds during which two or more of the (start, end) intervals were running at once."""
    events = sorted([(start, 1) for start, _ in intervals] + [(end, -1) for _, end in intervals])
    running, last, together = 0, 0.0, 0.0
    for moment, change in events:
        if running >= 2:
            together += moment - last
        running += change
        last = moment
    return together


# The cases of the throughput table: (label, fits per run, the fit, whether one fit keeps to one
# core). Made before any pool starts, so that the worker processes, forked, have them too.
_CASES = []


def throughput_cases(vantrel):
    x, y = bench_data(100000)
    xs, ys = bench_data(1000)
    xl, yl = bench_data(9999)
    return [
        ("polynomial degree 3, 10 rounds, 100,000 points", 40,
         lambda: vantrel.polynomial(x, y, degree=3, robust=10), True),
        ("smooth h 3, 3 rounds, 1,000 points", 2000, lambda: vantrel.smooth(xs, ys, robust=3), True),
        ("smooth h 50, 3 rounds, 9,999 points", 60, lambda: vantrel.smooth(xl, yl, half_window=50, robust=3),
         False),
    ]


def run_fits(case, count, intervals=None):
    fit = _CASES[case][2]
    for _ in range(count):
        start = time.perf_counter()
        fit()
        if intervals is not None:
            intervals.append((start, time.perf_counter()))


def thread_throughput(vantrel):
    print(f"\n== Throughput of two Python threads against one ({load()})")
    print("   the same fits in one thread, then shared by two threads, then by two processes (what the")
    print("   machine gives two workers at that moment, without the GIL); together: the share of the time")
    print("   both threads were inside a fit at once (0 if the GIL were held); busy: the cores the process")
    print("   kept busy (its CPU time over the wall clock) with one thread and with two")
    print(f"{'fits':<48} {'1 thread s':>10} {'busy':>5} {'2 threads s':>11} {'busy':>5} {'together':>8} "
          f"{'ratio':>6} {'processes':>9}  goal")
    _CASES[:] = throughput_cases(vantrel)
    missed = False
    with ProcessPoolExecutor(max_workers=2) as processes, ThreadPoolExecutor(max_workers=2) as threads:
        list(processes.map(run_fits, [0, 0], [1, 1]))  # started and warm
        for case, (label, count, _, one_core) in enumerate(_CASES):
            ones, twos, apart, shares, busy_one, busy_two = [], [], [], [], [], []
            half = [count // 2, count - count // 2]
            for _ in range(3):  # in turn, so that all three meet the same load
                wall, cpu = timed(lambda: run_fits(case, count), 1)
                ones.append(wall)
                busy_one.append(cpu / wall)
                intervals = []
                wall, cpu = timed(lambda: list(threads.map(run_fits, [case] * 2, half, [intervals] * 2)), 1)
                twos.append(wall)
                busy_two.append(cpu / wall)
                shares.append(overlap(intervals) / wall)
                apart.append(timed(lambda: list(processes.map(run_fits, [case] * 2, half)), 1)[0])
            one = statistics.median(ones)
            ratio = one / statistics.median(twos)
            ceiling = one / statistics.median(apart)
            if one_core:
                ok = ratio >= THREADS_GOAL
                missed |= not ok
                goal = f">= {THREADS_GOAL:g}: {verdict(ok)}"
            else:
                goal = "(one fit already runs on both cores)"
            print(f"{label:<48} {one:>10.2f} {statistics.median(busy_one):>5.2f} {statistics.median(twos):>11.2f} "
                  f"{statistics.median(busy_two):>5.2f} {statistics.median(shares):>8.0%} {ratio:>6.2f} "
                  f"{ceiling:>9.2f}  {goal}")
    print(f"   (wall clock, median of 3 runs each; ratio: one thread's time over two threads', processes: over")
    print(f"   two processes'; {os.cpu_count()} cores; {load()})")
    return missed


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    sys.path.insert(0, str(Path(build) / "python"))
    import vantrel

    missed = compare_lowess(vantrel)
    compare_polyfit(vantrel)
    missed |= call_overhead(vantrel, build)
    missed |= thread_throughput(vantrel)
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""vantrel-fit saving its results (-o FILE, --output-dir DIR) against writing them to standard
output redirected to a file, at 10,000,000 points: wall and CPU time and peak memory (the
process's maximum resident set), the median of a few runs, the three ways taking turns so that
they meet the same load. The points and every result file are deleted at the end.

    bench/output_file.py BUILD [OTHER_VANTREL_FIT]   # OTHER: an earlier build's program, side by side
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

POINTS = 10_000_000
RUNS = 3
FIT = ["--mode", "polynomial", "--degree", "1", "--robust", "0"]
PEAK_TARGET = 1.2  # a save's peak memory at most this times that of standard output
WALL_TARGET = 1.1  # and its wall time
NEEDED_BYTES = 3 << 30  # the points (about 0.2 GB) and two result files at a time


def run(program, arguments, stdout_path):
    """Wall seconds, CPU seconds and peak RSS in MB of one run, or an error text."""
    with open(stdout_path, "wb") as out:
        start = time.perf_counter()
        child = subprocess.Popen([program] + arguments, stdout=out, stderr=subprocess.PIPE)
        _, status, usage = os.wait4(child.pid, 0)
        wall = time.perf_counter() - start
        message = child.stderr.read().decode(errors="replace")
        child.stderr.close()
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        return f"status {code}: {message.strip()[:60]}"
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    programs = [("this build", os.path.join(build, "src", "cli", "vantrel-fit"))]
    if len(sys.argv) > 2:
        programs.append(("other", sys.argv[2]))
    with tempfile.TemporaryDirectory() as folder:
        free = shutil.disk_usage(folder).free
        if free < NEEDED_BYTES:
            print(f"== Saving {POINTS:,} points: skipped, {free >> 20} MB free in {folder}, "
                  f"{NEEDED_BYTES >> 20} MB needed")
            return 0
        points = os.path.join(folder, "points.txt")
        with open(points, "w") as data:
            data.writelines(f"{i} {(i % 1000) * 0.37 + i * 1e-4:.6f}\n" for i in range(POINTS))
        out_dir = os.path.join(folder, "out")
        os.mkdir(out_dir)
        ways = {
            "standard output": lambda: FIT + [points],
            "-o FILE": lambda: FIT + ["-o", os.path.join(folder, "saved.txt"), points],
            "--output-dir": lambda: FIT + ["--output-dir", out_dir, points],
        }
        print(f"== Saving {POINTS:,} points: load {os.getloadavg()[0]:.2f} {os.getloadavg()[1]:.2f} "
              f"{os.getloadavg()[2]:.2f}, {os.cpu_count()} cores; medians of {RUNS} runs taking turns")
        print("| program | way | wall s | CPU s | peak MB | wall / stdout | peak / stdout | goal |")
        print("|---|---|---|---|---|---|---|---|")
        verdict = 0
        for name, program in programs:
            results = {way: [] for way in ways}
            for _ in range(RUNS):
                for way, arguments in ways.items():
                    results[way].append(run(program, arguments(), os.path.join(folder, "stdout.txt")))
                    # Each result file is dropped at once: the disk is shared.
                    for leftover in ("stdout.txt", "saved.txt", "out/points.fit.txt"):
                        path = os.path.join(folder, leftover)
                        if os.path.exists(path):
                            os.remove(path)
            medians = {}
            for way, runs in results.items():
                failed = [r for r in runs if isinstance(r, str)]
                if failed:
                    print(f"| {name} | {way} | {failed[0]} | | | | | |")
                    verdict = 1
                    continue
                medians[way] = tuple(statistics.median(r[k] for r in runs) for k in range(2)) + (
                    max(r[2] for r in runs),)
            base = medians.get("standard output")
            for way, (wall, cpu, peak) in medians.items():
                cells = f"| {name} | {way} | {wall:.2f} | {cpu:.2f} | {peak:.0f} |"
                if way == "standard output" or base is None:
                    print(cells + " | | |")
                    continue
                wall_ratio, peak_ratio = wall / base[0], peak / base[2]
                ok = wall_ratio <= WALL_TARGET and peak_ratio <= PEAK_TARGET
                if name == "this build":
                    verdict |= not ok
                goal = f"wall <= {WALL_TARGET:g}, peak <= {PEAK_TARGET:g}: {'met' if ok else 'MISSED'}"
                print(cells + f" {wall_ratio:.2f} | {peak_ratio:.2f} | {goal} |")
    return verdict


if __name__ == "__main__":
    sys.exit(main())

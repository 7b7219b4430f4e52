#!/usr/bin/python3
"""vantrel-fit's JSON output against its text output: wall and CPU time and peak memory (the
process's maximum resident set) for the same points, each the median of a few runs, written to
/dev/null.

    bench/json_output.py BUILD [OTHER_VANTREL_FIT]   # OTHER: an earlier build's program, side by side
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

POINTS = (100_000, 1_000_000, 4_000_000)
RUNS = 3
FIT = ["--mode", "polynomial", "--degree", "1", "--robust", "0"]


def measure(program, arguments):
    """Median wall seconds, median CPU seconds and largest peak RSS in MB over RUNS runs."""
    walls, cpus, peaks = [], [], []
    for _ in range(RUNS):
        with open(os.devnull, "wb") as null:
            start = time.perf_counter()
            child = subprocess.Popen([program] + arguments, stdout=null, stderr=subprocess.PIPE)
            _, status, usage = os.wait4(child.pid, 0)
            walls.append(time.perf_counter() - start)
            child.returncode = os.waitstatus_to_exitcode(status)
            message = child.stderr.read().decode(errors="replace")
            child.stderr.close()
        if child.returncode != 0:
            return None, None, f"status {child.returncode}: {message.strip()[:60]}"
        cpus.append(usage.ru_utime + usage.ru_stime)
        peaks.append(usage.ru_maxrss / 1024)
    return statistics.median(walls), statistics.median(cpus), max(peaks)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    programs = [("this build", os.path.join(build, "src", "cli", "vantrel-fit"))]
    if len(sys.argv) > 2:
        programs.append(("other", sys.argv[2]))
    print(f"load: {os.getloadavg()[0]:.2f} {os.getloadavg()[1]:.2f} {os.getloadavg()[2]:.2f}, "
          f"{os.cpu_count()} cores; medians of {RUNS} runs")
    print("| points | program | text wall s | text CPU s | text peak MB | JSON wall s | JSON CPU s "
          "| JSON peak MB | JSON/text wall |")
    print("|---|---|---|---|---|---|---|---|---|")
    with tempfile.TemporaryDirectory() as folder:
        for n in POINTS:
            path = os.path.join(folder, f"{n}.txt")
            with open(path, "w") as data:
                data.writelines(f"{i} {(i % 1000) * 0.37 + i * 1e-4:.6f}\n" for i in range(n))
            for name, program in programs:
                text = measure(program, FIT + [path])
                json = measure(program, FIT + ["--format", "json", path])
                cells = []
                for wall, cpu, peak in (text, json):
                    if wall is None:
                        cells += [peak, "", ""]
                    else:
                        cells += [f"{wall:.3f}", f"{cpu:.3f}", f"{peak:.0f}"]
                ratio = f"{json[0] / text[0]:.2f}" if text[0] and json[0] else ""
                print(f"| {n:,} | {name} | " + " | ".join(cells) + f" | {ratio} |")


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Reading comma CSV against tab-separated text, and both against R's data.table fread on one
thread, on the same 100 MB of points. Ours is LoadDataFile, the reader of the window and of
vantrel-fit, timed by bench_reader --read-file (the process's CPU time: the reader parses on
every core); fread's time is taken inside R around the call alone. Medians of a few runs, the
programs taking turns. The files are deleted at the end.

    bench/compare_fread.py BUILD [OTHER_BUILD]   # OTHER: an earlier build, side by side
"""
import os
import shutil
import json
import statistics
import subprocess
import sys
import tempfile
import time

TARGET_BYTES = 100_000_000
RUNS = 3
CSV_TARGET = 1.2  # comma CSV at most this times the tab-separated file's CPU time
FREAD_TARGET = 0.8  # and at most this share of fread's time on the same file

FREAD = """
suppressMessages(library(data.table))
setDTthreads(1)
args <- commandArgs(trailingOnly = TRUE)
for (path in args) {
  t <- system.time(d <- fread(path, sep = if (endsWith(path, ".csv")) "," else "\\t"))
  stopifnot(nrow(d) > 0)
  cat(path, t[["elapsed"]], t[["user.self"]] + t[["sys.self"]], "\\n")
}
"""


def write_points(folder):
    """The same points as tab-separated and as comma-separated text, about TARGET_BYTES each."""
    lines = []
    size = 0
    i = 0
    while size < TARGET_BYTES:
        line = f"{i * 0.001:f}\t{2.5 + 1e-3 * ((i * 7919) % 10007):f}\n"
        lines.append(line)
        size += len(line)
        i += 1
    tab = os.path.join(folder, "points.tsv")
    csv = os.path.join(folder, "points.csv")
    with open(tab, "w") as f:
        f.write("x\ty\n")
        f.writelines(lines)
    with open(csv, "w") as f:
        f.write("x,y\n")
        f.writelines(line.replace("\t", ",") for line in lines)
    return tab, csv, i


def run_ours(program, path):
    """Median wall and CPU seconds of a few reads of the file in one bench_reader run."""
    out = subprocess.run(
        [program, f"--read-file={path}", "--benchmark_filter=^BM_ReadFile/", "--benchmark_format=json",
         "--benchmark_repetitions=3"], check=True, capture_output=True, text=True).stdout
    runs = [b for b in json.loads(out)["benchmarks"] if b.get("run_type") == "iteration"]
    if any(b.get("error_occurred") for b in runs):
        raise RuntimeError(f"{program} could not read {path}")
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    return (statistics.median(b["real_time"] * scale[b["time_unit"]] for b in runs),
            statistics.median(b["cpu_time"] * scale[b["time_unit"]] for b in runs))


def run_fread(paths):
    out = subprocess.run(["Rscript", "-e", FREAD, *paths], check=True, capture_output=True, text=True).stdout
    times = {}
    for line in out.splitlines():
        path, wall, cpu = line.split()
        times[path] = (float(wall), float(cpu))
    return times


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    programs = [("this build", os.path.join(build, "bench", "bench_reader"))]
    if len(sys.argv) > 2:
        programs.append(("other", os.path.join(sys.argv[2], "bench", "bench_reader")))
    fread = shutil.which("Rscript") is not None and subprocess.run(
        ["Rscript", "-e", "suppressMessages(library(data.table))"], capture_output=True).returncode == 0
    with tempfile.TemporaryDirectory() as folder:
        if shutil.disk_usage(folder).free < 4 * TARGET_BYTES:
            print(f"== Reading CSV: skipped, too little room in {folder}")
            return 0
        tab, csv, count = write_points(folder)
        results = {}  # (name, path) -> list of (wall, cpu)
        for _ in range(RUNS):
            for name, program in programs:
                for path in (tab, csv):
                    results.setdefault((name, path), []).append(run_ours(program, path))
            if fread:
                for path, t in run_fread([tab, csv]).items():
                    results.setdefault(("fread, 1 thread", path), []).append(t)
        print(f"== Reading {count:,} points, {os.path.getsize(tab) / 1e6:.0f} MB tab-separated and "
              f"{os.path.getsize(csv) / 1e6:.0f} MB comma CSV: medians of {RUNS} runs taking turns; "
              f"load {os.getloadavg()[0]:.2f} {os.getloadavg()[1]:.2f} {os.getloadavg()[2]:.2f}")
        if not fread:
            print("(fread: skipped, R's data.table is not installed; Debian's r-cran-data.table)")
        print("| reader | tab wall s | tab CPU s | CSV wall s | CSV CPU s | CSV/tab CPU | CSV CPU / fread CSV CPU | goal |")
        print("|---|---|---|---|---|---|---|---|")
        medians = {key: tuple(statistics.median(r[k] for r in runs) for k in range(2))
                   for key, runs in results.items()}
        verdict = 0
        names = [name for name, _ in programs] + (["fread, 1 thread"] if fread else [])
        for name in names:
            t, c = medians[(name, tab)], medians[(name, csv)]
            ratio = c[1] / t[1]
            cells = f"| {name} | {t[0]:.2f} | {t[1]:.2f} | {c[0]:.2f} | {c[1]:.2f} | {ratio:.2f} |"
            if name == "fread, 1 thread":
                print(cells + " | |")
                continue
            against = c[1] / medians[("fread, 1 thread", csv)][1] if fread else None
            ok = ratio <= CSV_TARGET and (against is None or against <= FREAD_TARGET)
            if name == "this build":
                verdict |= not ok
            shown = f"{against:.2f}" if against is not None else "n/a"
            print(cells + f" {shown} | CSV/tab <= {CSV_TARGET:g}, /fread <= {FREAD_TARGET:g}: "
                  f"{'met' if ok else 'MISSED'} |")
    return verdict


if __name__ == "__main__":
    sys.exit(main())

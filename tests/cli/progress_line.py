#!/usr/bin/env python3
"""vantrel-fit with standard error on a terminal (a pseudo-terminal here): a fit that runs for
more than a second shows "Fitting… N%" on one line (for robust rounds, which may end early,
"Fitting… round R of M"), redrawn with carriage returns and cleared at the end; Ctrl+C (SIGINT) during the fit stops it with status 130 and nothing on standard output.
Usage: progress_line.py path/to/vantrel-fit"""

import math
import os
import pty
import random
import re
import select
import signal
import subprocess
import sys
import tempfile
import time

LINE = re.compile(rb"\rFitting\xe2\x80\xa6 (?:(\d+)%|round ([\d,]+) of ([\d,]+))")
CLEARED = re.compile(rb"\r +\r$")
# Generous bound for the program to get going on a loaded machine; not a timing check.
PATIENCE = 120.0
ENDLESS = ["--mode", "polynomial", "--degree", "6", "--robust", "2147483647"]

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def write_data(path):
    """9999 noisy points; at degree 6 their reweighting rounds never repeat."""
    rng = random.Random(5)
    with open(path, "w") as f:
        for i in range(9999):
            x = i * 0.01
            f.write(f"{x!r} {math.sin(x) + rng.gauss(0.0, 1.0)!r}\n")


def read_some(fd, timeout):
    ready, _, _ = select.select([fd], [], [], timeout)
    if not ready:
        return b""
    try:
        return os.read(fd, 4096)
    except OSError:  # the terminal's other side has closed
        return b""


def run_on_terminal(program, arguments, folder, interrupt):
    """Runs the program with standard error on a pseudo-terminal. With interrupt, sends SIGINT once
    the progress line has appeared. Returns (status, terminal bytes, standard output bytes)."""
    master, slave = pty.openpty()
    out_path = os.path.join(folder, "stdout")
    with open(out_path, "wb") as out:
        child = subprocess.Popen([program] + arguments, stdin=subprocess.DEVNULL, stdout=out, stderr=slave)
    os.close(slave)
    seen = b""
    deadline = time.monotonic() + PATIENCE
    while child.poll() is None and time.monotonic() < deadline:
        seen += read_some(master, 0.2)
        if interrupt and LINE.search(seen):
            child.send_signal(signal.SIGINT)
            break
    try:
        status = child.wait(timeout=PATIENCE)
    except subprocess.TimeoutExpired:
        child.kill()
        status = child.wait()
    while True:
        chunk = read_some(master, 0.5)
        if not chunk:
            break
        seen += chunk
    os.close(master)
    with open(out_path, "rb") as f:
        return status, seen, f.read()


def main():
    program = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        data = os.path.join(folder, "endless.txt")
        other = os.path.join(folder, "endless2.txt")
        write_data(data)
        write_data(other)

        for name, inputs in (("one file", [data]), ("several files", [data, other])):
            status, seen, out = run_on_terminal(program, ENDLESS + inputs, folder, interrupt=True)
            check(LINE.search(seen) is not None, f"{name}: the progress line appears ({seen[:80]!r})")
            # Rounds that may end early are counted, not shown as a share that barely moves.
            rounds = [done for _, done, most in LINE.findall(seen) if most]
            check(len(rounds) > 0 and rounds[-1] != b"0", f"{name}: the round count moves ({rounds[-3:]})")
            check(status == 130, f"{name}: Ctrl+C ends with status 130 (got {status})")
            check(out == b"", f"{name}: nothing on standard output after Ctrl+C ({len(out)} bytes)")
            check(CLEARED.search(seen) is not None, f"{name}: the line is cleared at the end ({seen[-40:]!r})")
            check(LINE.sub(b"", CLEARED.sub(b"", seen)) == b"", f"{name}: nothing else on the terminal ({seen!r})")

        # A fit that ends by itself: the same results as without a terminal; the line, when the fit
        # took long enough to show it, only climbs and is gone at the end.
        finite = ["--mode", "polynomial", "--degree", "6", "--robust", "3000", data]
        status, seen, out = run_on_terminal(program, finite, folder, interrupt=False)
        plain = subprocess.run([program] + finite, capture_output=True)
        check(status == 0 and plain.returncode == 0, f"finite fit: status {status}, {plain.returncode}")
        check(out == plain.stdout and len(out) > 0, "finite fit: the results as without a terminal")
        lines = LINE.findall(seen)
        check(all(most == b"3,000" for _, _, most in lines), f"finite fit: the round count of 3,000 ({lines[:3]})")
        shares = [int(done.replace(b",", b"")) for _, done, _ in lines]
        check(shares == sorted(shares), f"finite fit: the round count only climbs ({shares})")
        if shares:
            check(CLEARED.search(seen) is not None, f"finite fit: the line is cleared ({seen[-40:]!r})")
        check(LINE.sub(b"", CLEARED.sub(b"", seen)) == b"", f"finite fit: nothing else on the terminal ({seen!r})")
        print(f"finite fit showed {len(shares)} progress lines")

    if failures:
        sys.exit(1)
    print("progress line and Ctrl+C: all checks passed")


if __name__ == "__main__":
    main()

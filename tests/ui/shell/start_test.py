#!/usr/bin/env python3
"""Starts the real `vantrel` binary in the ways that must never open a window and checks status and
output: no display (nothing set, or a display nobody serves), --help, --version, the registration
switches, an unknown option. Usage: start_test.py PATH/TO/vantrel VERSION"""
import os
import subprocess
import sys
import tempfile

PROGRAM = sys.argv[1]
VERSION = sys.argv[2]
NO_SERVER = "this platform has no automation server"
NO_DISPLAY = "no display is available"


def run(args, env_changes):
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    env.update(env_changes)
    p = subprocess.run([PROGRAM] + args, env=env, capture_output=True, text=True, timeout=30)
    return p.returncode, p.stdout, p.stderr


def unserved_display():
    # A display number whose socket does not exist: Qt's connection fails there.
    for n in range(4000, 4100):
        if not os.path.exists(f"/tmp/.X11-unix/X{n}"):
            return f":{n}"
    raise RuntimeError("no free display number")


# name, args, environment, status, stdout must contain, stderr lines (each a fragment), stderr exact line count
CASES = [
    ("no display at all", [], {}, 1, "", [NO_DISPLAY]),
    ("no display, file named", ["x.txt"], {}, 1, "", [NO_DISPLAY]),
    ("display nobody serves", [], {"DISPLAY": unserved_display()}, 1, "", [NO_DISPLAY]),
    ("xcb asked, no DISPLAY", [], {"QT_QPA_PLATFORM": "xcb", "WAYLAND_DISPLAY": "w"}, 1, "", [NO_DISPLAY]),
    ("version", ["--version"], {}, 0, f"vantrel {VERSION}\n", []),
    ("help", ["--help"], {}, 0, "vantrel-fit", []),
    ("register", ["/Register"], {}, 0, "", [NO_SERVER]),
    ("regserver, dash, lower case", ["-regserver"], {}, 0, "", [NO_SERVER]),
    ("unregister, upper case", ["/UNREGISTER"], {}, 0, "", [NO_SERVER]),
    ("unregserver with a file", ["-UnregServer", "x.txt"], {}, 0, "", [NO_SERVER]),
    # Automation says so, then starts normally: here that start finds no display.
    ("automation goes on to start", ["/Automation"], {}, 1, "", [NO_SERVER, NO_DISPLAY]),
    ("embedding goes on to start", ["-embedding"], {}, 1, "", [NO_SERVER, NO_DISPLAY]),
    ("unknown option", ["--frobnicate"], {}, 2, "", ["--frobnicate", "--help"]),
]

failures = 0
for name, args, env, status, out_part, err_parts in CASES:
    rc, out, err = run(args, env)
    lines = err.splitlines()
    problems = []
    if rc != status:
        problems.append(f"status {rc}, expected {status}")
    if out_part and out_part not in out:
        problems.append(f"stdout lacks {out_part!r}")
    if not out_part and out:
        problems.append("unexpected stdout")
    if len(lines) != len(err_parts) or any(part not in line for part, line in zip(err_parts, lines)):
        problems.append(f"stderr should be {len(err_parts)} line(s) with {err_parts}")
    if problems:
        failures += 1
        print(f"FAIL {name}: {'; '.join(problems)}\n  stdout: {out!r}\n  stderr: {err!r}")
    else:
        print(f"ok   {name}")
sys.exit(1 if failures else 0)

"""Ctrl+C during a long fit: KeyboardInterrupt soon, as anywhere else in Python, and the module
works on afterwards; other threads run while the fit does. The fit runs in a child Python that is
sent SIGINT."""

import os
import queue
import signal
import subprocess
import sys
import textwrap
import threading
import time

import pytest

CHILD = textwrap.dedent("""
    import sys, time
    import numpy as np
    import vantrel

    x = np.linspace(0.0, 1.0, {n})
    y = np.sin(40.0 * x) + 0.3 * np.cos(977.0 * x * x)
    print("fitting", flush=True)
    try:
        vantrel.{call}
        print("finished", flush=True)
    except KeyboardInterrupt:
        print("interrupted", flush=True)
    # The module and Python's own Ctrl+C go on as before.
    print(vantrel.polynomial([0, 1, 2], [1, 3, 5], robust=0).coefficients.round(6).tolist(), flush=True)
    try:
        print("sleeping", flush=True)
        time.sleep(60)
    except KeyboardInterrupt:
        print("interrupted again", flush=True)
""")

# Fits that take minutes when left alone: rounds that never repeat, and a very wide window.
LONG_FITS = [
    (100000, "polynomial(x, y, degree=6, robust=1000000)"),
    (200000, "smooth(x, y, half_window=5000, degree=2, robust=1000)"),
]


# Longer than the child needs by far, shorter than the fits left alone.
LINE_TIMEOUT = 60


def start(script):
    """The child Python running script, and a function that waits for its next line of output."""
    child = subprocess.Popen([sys.executable, "-c", script], stdout=subprocess.PIPE, text=True, env=os.environ)
    lines = queue.Queue()
    threading.Thread(target=lambda: [lines.put(line) for line in child.stdout], daemon=True).start()

    def next_line():
        try:
            return lines.get(timeout=LINE_TIMEOUT)
        except queue.Empty:
            return "(nothing)"
    return child, next_line


@pytest.mark.parametrize("n, call", LONG_FITS)
def test_ctrl_c_stops_a_long_fit(n, call):
    child, next_line = start(CHILD.format(n=n, call=call))
    try:
        assert next_line() == "fitting\n"
        time.sleep(1.0)  # the fit has begun by now
        child.send_signal(signal.SIGINT)
        assert next_line() == "interrupted\n"
        assert next_line() == "[1.0, 2.0]\n"
        assert next_line() == "sleeping\n"
        child.send_signal(signal.SIGINT)
        assert next_line() == "interrupted again\n"
        assert child.wait(timeout=LINE_TIMEOUT) == 0
    finally:
        child.kill()
        child.wait()


# The main thread fits; another thread, which can only run while the fit leaves the GIL free,
# waits until the main thread is inside the call and then presses Ctrl+C itself. Were the GIL
# held, that thread would wait for the end of the fit, minutes away.
SELF_INTERRUPT = textwrap.dedent("""
    import os, signal, sys, threading, time
    import numpy as np
    import vantrel

    x = np.linspace(0.0, 1.0, 100000)
    y = np.sin(40.0 * x) + 0.3 * np.cos(977.0 * x * x)
    main = threading.main_thread().ident

    def press_ctrl_c():
        while sys._current_frames()[main].f_code.co_name != "{function}":
            time.sleep(0.01)
        time.sleep(0.5)
        inside = sys._current_frames()[main].f_code.co_name
        print("other thread ran; main thread in", inside, flush=True)
        os.kill(os.getpid(), signal.SIGINT)

    threading.Thread(target=press_ctrl_c).start()
    try:
        vantrel.{function}(x, y, {arguments})
        print("finished", flush=True)
    except KeyboardInterrupt:
        print("interrupted", flush=True)
""")


@pytest.mark.parametrize("function, arguments", [("polynomial", "degree=6, robust=1000000"),
                                                 ("smooth", "half_window=5000, degree=2, robust=1000")])
def test_other_threads_run_during_a_fit(function, arguments):
    child, next_line = start(SELF_INTERRUPT.format(function=function, arguments=arguments))
    try:
        assert next_line() == f"other thread ran; main thread in {function}\n"
        assert next_line() == "interrupted\n"
        assert child.wait(timeout=LINE_TIMEOUT) == 0
    finally:
        child.kill()
        child.wait()

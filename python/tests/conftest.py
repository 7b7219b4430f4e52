"""What the module's tests share: vantrel-fit, the sample files, and a bit-for-bit comparison.

ctest names the program and the samples in the environment; run by hand from the source tree,
the tests look for them in build/."""

import os
import subprocess
from pathlib import Path

import numpy as np
import pytest

SOURCE = Path(__file__).resolve().parents[2]


@pytest.fixture(scope="session")
def vantrel_fit():
    program = Path(os.environ.get("VANTREL_FIT", SOURCE / "build" / "src" / "cli" / "vantrel-fit"))
    assert program.is_file(), f"vantrel-fit not found at {program}"

    # Under the sanitizers the interpreter has their runtime preloaded; the program carries its own.
    environment = {k: v for k, v in os.environ.items() if k != "LD_PRELOAD"}

    def run(*arguments, input_text=None):
        return subprocess.run([str(program), *map(str, arguments)], input=input_text, env=environment,
                              capture_output=True, text=True, timeout=300)
    return run


@pytest.fixture(scope="session")
def examples():
    folder = Path(os.environ.get("VANTREL_EXAMPLES", SOURCE / "examples"))
    return sorted([*folder.glob("*.txt"), *folder.glob("*.csv")])


def write_points(path, x, y):
    """The points as a data file whose numbers read back as the same doubles."""
    path.write_text("".join(f"{a!r} {b!r}\n" for a, b in zip(np.asarray(x, float).tolist(),
                                                             np.asarray(y, float).tolist())))
    return path


def assert_same_bits(actual, expected):
    """Equal as doubles to the last bit: NaN where the other has NaN, -0.0 only against -0.0."""
    actual = np.asarray(actual, dtype=np.float64)
    expected = np.asarray(expected, dtype=np.float64)
    assert actual.shape == expected.shape
    nan = np.isnan(expected)
    np.testing.assert_array_equal(np.isnan(actual), nan)
    differ = np.flatnonzero(actual[~nan].view(np.int64) != expected[~nan].view(np.int64))
    assert differ.size == 0, (f"{differ.size} values differ, first at {differ[0]}: "
                              f"{actual[~nan][differ[0]]!r} != {expected[~nan][differ[0]]!r}")

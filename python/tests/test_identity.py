"""The module and vantrel-fit give the same fits to the last bit: the fitted values of
`--precise`, the coefficients, and every figure of `--format json`."""

import json

import numpy as np
import pytest

import vantrel
from conftest import assert_same_bits, write_points

# (mode, degree, half-window, robust): each routine of the dispatch, plain and robust.
FITS = [
    ("smooth", 1, 3, 10),
    ("smooth", 2, 5, 0),
    ("smooth", 1, 4, -1),
    ("smooth", 0, 1, 3),
    ("polynomial", 1, 3, 0),
    ("polynomial", 3, 3, 10),
    ("polynomial", 2, 3, -1),
]


def options(mode, degree, half_window, robust):
    return ["--mode", mode, "--degree", degree, "--half-window", half_window, "--robust", robust]


def module_fit(x, y, mode, degree, half_window, robust, statistics=False):
    if mode == "smooth":
        return vantrel.smooth(x, y, half_window=half_window, degree=degree, robust=robust, statistics=statistics)
    return vantrel.polynomial(x, y, degree=degree, robust=robust, statistics=statistics)


def precise_table(vantrel_fit, path, fit):
    run = vantrel_fit("--precise", *options(*fit), path)
    assert run.returncode in (0, 3), run.stderr
    table = np.array([[float(v) for v in line.split("\t")] for line in run.stdout.splitlines()])
    return table.reshape(-1, 3), run.stderr


def random_points(seed, n):
    generator = np.random.default_rng(seed)
    x = np.sort(generator.uniform(-50.0, 250.0, n))
    y = 3.0 + 0.02 * x - 1e-4 * x * x + generator.normal(0.0, 0.5, n)
    y[generator.choice(n, n // 20, replace=False)] += generator.normal(0.0, 20.0, n // 20)
    return x, y


def pytest_generate_tests(metafunc):
    if "fit" in metafunc.fixturenames:
        metafunc.parametrize("fit", FITS, ids=["-".join(map(str, f)) for f in FITS])


def test_examples_as_vantrel_fit(vantrel_fit, examples, fit):
    assert examples
    for path in examples:
        table, _ = precise_table(vantrel_fit, path, fit)
        x, y = vantrel.read(path)
        assert_same_bits(x, table[:, 0])
        assert_same_bits(y, table[:, 1])
        assert_same_bits(module_fit(x, y, *fit).fitted, table[:, 2])


@pytest.mark.parametrize("seed, n", [(1, 300), (2, 1001), (3, 40)])
def test_random_points_as_vantrel_fit(vantrel_fit, tmp_path, fit, seed, n):
    x, y = random_points(seed, n)
    table, stderr = precise_table(vantrel_fit, write_points(tmp_path / "points.txt", x, y), fit)
    result = module_fit(x, y, *fit)
    assert_same_bits(result.fitted, table[:, 2])
    assert result.messages == stderr.splitlines()


def test_values_not_computed_as_vantrel_fit(vantrel_fit, tmp_path):
    # Three distinct X: a cubic cannot be fitted, and both say so in the same words.
    x = np.repeat([1.0, 2.0, 3.0], 4)
    y = np.arange(12.0)
    path = write_points(tmp_path / "points.txt", x, y)
    run = vantrel_fit("--precise", *options("polynomial", 3, 3, 0), path)
    assert run.returncode == 3
    with pytest.warns(vantrel.VantrelWarning):
        result = vantrel.polynomial(x, y, degree=3, robust=0)
    assert result.messages == run.stderr.splitlines() and result.not_computed == 12


@pytest.mark.parametrize("degree, robust", [(1, 0), (3, 10), (2, -1), (6, 0)])
def test_coefficients_as_vantrel_fit(vantrel_fit, tmp_path, degree, robust):
    x, y = random_points(4, 500)
    run = vantrel_fit("--precise", "--coefficients", *options("polynomial", degree, 3, robust),
                      write_points(tmp_path / "points.txt", x, y))
    assert run.returncode == 0, run.stderr
    expected = [float(line) for line in run.stdout.splitlines()]
    assert_same_bits(vantrel.polynomial(x, y, degree=degree, robust=robust).coefficients, expected)


def same_as_json(value, expected):
    if isinstance(expected, list) and all(isinstance(e, str) for e in expected):
        assert value == expected
    elif isinstance(expected, list):
        assert_same_bits(value, np.array(expected, dtype=float))  # null is NaN
    elif expected is None:
        assert value is None
    else:
        assert type(value) is type(expected) and value == expected


def test_statistics_as_the_json_report(vantrel_fit, tmp_path, fit):
    x, y = random_points(5, 400)
    run = vantrel_fit("--format", "json", *options(*fit), write_points(tmp_path / "points.txt", x, y))
    assert run.returncode == 0, run.stderr
    report = json.loads(run.stdout)
    points = report.pop("points")
    result = module_fit(x, y, *fit, statistics=True)
    # Every figure of the report, under its name; the points' figures as arrays.
    for name, expected in report.items():
        same_as_json(result[name], expected)
    for name, key in (("fitted", "fit"), ("se", "se"), ("lower", "lower"), ("upper", "upper")):
        same_as_json(result[name], [point[key] for point in points])

"""smooth and polynomial on what users pass: array-likes of every kind, the refusals with the
program's messages, and the edges of the parameters."""

import numpy as np
import pytest

import vantrel
from conftest import assert_same_bits, write_points

X = np.linspace(0.0, 9.5, 20)
Y = 2.0 + 0.3 * X + np.sin(3.0 * X)
Y[7] += 6.0


def fit_both(x, y):
    return (vantrel.smooth(x, y, half_window=2, robust=3), vantrel.polynomial(x, y, degree=2))


# Each input stands for X and Y as float64; the fits must not tell them apart.
INPUTS = {
    "list": lambda a: a.tolist(),
    "tuple": lambda a: tuple(a.tolist()),
    "float32": lambda a: a.astype(np.float32),
    "longdouble": lambda a: a.astype(np.longdouble),
    "object": lambda a: a.astype(object),
    "slice": lambda a: np.repeat(a, 3)[1::3],  # non-contiguous
    "reversed twice": lambda a: a[::-1].copy()[::-1],
    "read-only": lambda a: np.lib.stride_tricks.as_strided(a, writeable=False),
    "big-endian": lambda a: a.astype(">f8"),
}


@pytest.mark.parametrize("kind", INPUTS)
def test_array_likes_fit_as_their_float64_values(kind):
    convert = INPUTS[kind]
    x, y = convert(X), convert(Y)
    expected_x = np.asarray(x, dtype=np.float64)
    expected_y = np.asarray(y, dtype=np.float64)
    for got, expected in zip(fit_both(x, y), fit_both(expected_x, expected_y)):
        assert_same_bits(got.fitted, expected.fitted)
        assert got.fitted.dtype == np.float64


@pytest.mark.parametrize("dtype", [np.int8, np.int16, np.int32, np.int64, np.uint8, np.uint64, bool])
def test_integer_and_bool_dtypes(dtype):
    x = np.arange(15).astype(dtype if dtype is not bool else np.int64)
    y = (np.arange(15) % 3 == 0).astype(dtype)
    for got, expected in zip(fit_both(x, y), fit_both(x.astype(float), y.astype(float))):
        assert_same_bits(got.fitted, expected.fitted)


def test_pandas_series_by_value_not_by_index():
    pd = pytest.importorskip("pandas")
    frame = pd.DataFrame({"t": X, "v": Y}, index=np.arange(100, 120)[::-1])
    for got, expected in zip(fit_both(frame["t"], frame["v"]), fit_both(X, Y)):
        assert_same_bits(got.fitted, expected.fitted)
    # A column of integers, and a slice of a frame.
    ints = pd.Series(np.arange(20), dtype="int64")
    assert_same_bits(vantrel.polynomial(ints, frame["v"]).fitted, vantrel.polynomial(np.arange(20.0), Y).fitted)
    part = frame.iloc[::2]
    assert_same_bits(vantrel.smooth(part["t"], part["v"], half_window=2).fitted,
                     vantrel.smooth(X[::2], Y[::2], half_window=2).fitted)


def test_pandas_nullable_columns():
    pd = pytest.importorskip("pandas")
    # Numbers in pandas' own dtypes fit as their float64 values; its missing value is refused
    # as NaN is, not as a value of the wrong type.
    floats, ints = pd.Series(Y, dtype="Float64"), pd.Series(np.arange(20), dtype="Int64")
    assert_same_bits(vantrel.smooth(ints, floats).fitted, vantrel.smooth(np.arange(20.0), Y).fitted)
    for series, name in ((floats, "y"), (ints, "x")):
        series[5] = pd.NA
        for fit in BOTH:
            with pytest.raises(ValueError) as refused:
                fit(ints, floats)
            assert str(refused.value) == f"{name}[5] is <NA>: every point needs finite X and Y values."


def test_the_callers_arrays_are_left_alone():
    x, y = X.copy(), Y.copy()
    result = vantrel.smooth(x, y, statistics=True)
    assert_same_bits(x, X)
    assert_same_bits(y, Y)
    result.fitted[:] = 0.0  # the result's arrays are its own
    assert_same_bits(vantrel.smooth(x, y).fitted, vantrel.smooth(X, Y).fitted)


N_A_N = float("nan")
INF = float("inf")

SMOOTH = (vantrel.smooth,)
BOTH = (vantrel.smooth, vantrel.polynomial)

REFUSALS = [
    # (fits, x, y, keyword arguments, message)
    (BOTH, [], [], {}, "No points are loaded: load a file or paste points first."),
    (SMOOTH, [1.0], [2.0], {}, "Smoothing needs at least 7 points for half-window 3, but only 1 is loaded."),
    (SMOOTH, [1, 2, 3, 4], [1, 2, 3, 4], {}, "Smoothing needs at least 7 points for half-window 3, but only 4 are loaded."),
    (SMOOTH, X[:10], Y[:10], {"half_window": 5}, "Smoothing needs at least 11 points for half-window 5, but only 10 are loaded."),
    (BOTH, [1, 2, N_A_N, 4], [1, 2, 3, 4], {}, "x[2] is nan: every point needs finite X and Y values."),
    (BOTH, [1, 2, 3, 4], [INF, 2, 3, 4], {}, "y[0] is inf: every point needs finite X and Y values."),
    (BOTH, [1, 2, 3, 4], [1, 2, 3, -INF], {}, "y[3] is -inf: every point needs finite X and Y values."),
    (BOTH, np.array([1, None, 3], dtype=object), [1, 2, 3], {}, "x[1] is nan: every point needs finite X and Y values."),
    (BOTH, [1e308, 1e309], [1, 2], {}, "x[1] is inf: every point needs finite X and Y values."),
    (BOTH, [1, 2, 3, 4, 5], [1, 2, 3, 4], {}, "x holds 5 values and y 4: every point needs an X and a Y."),
    (BOTH, X.reshape(4, 5), Y.reshape(4, 5), {}, "x must be one-dimensional, but it has 2 dimensions."),
    (BOTH, X, 3.0, {}, "y must be one-dimensional, but it has 0 dimensions."),
    (BOTH, X + 1j, Y, {}, "x must hold numbers (integers or floating point), not complex128."),
    (BOTH, ["1", "2"], [1, 2], {}, "x must hold numbers (integers or floating point), not <U1."),
    (BOTH, np.array([1, "a"], dtype=object), [1, 2], {}, "x must hold numbers (integers or floating point), not object."),
    (BOTH, X.astype("datetime64[s]"), Y, {}, "x must hold numbers (integers or floating point), not datetime64[s]."),
    (BOTH, X, Y, {"degree": 7}, "Please enter an integer between 0 and 6."),
    (BOTH, X, Y, {"degree": -1}, "Please enter an integer between 0 and 6."),
    (BOTH, X, Y, {"degree": 1.5}, "Please enter an integer."),
    (BOTH, X, Y, {"degree": 2.0}, "Please enter an integer."),
    (BOTH, X, Y, {"degree": "2"}, "Please enter an integer."),
    (BOTH, X, Y, {"degree": True}, "Please enter an integer."),
    (SMOOTH, X, Y, {"half_window": 0}, "Please enter an integer between 1 and 5000."),
    (SMOOTH, X, Y, {"half_window": 5001}, "Please enter an integer between 1 and 5000."),
    (SMOOTH, X, Y, {"half_window": None}, "Please enter an integer."),
    (BOTH, X, Y, {"robust": 2**31}, "Please enter an integer."),
    (BOTH, X, Y, {"robust": -(2**31) - 1}, "Please enter an integer."),
    (BOTH, X, Y, {"robust": 10**5000}, "Please enter an integer."),  # past Python's longest integer text
    (SMOOTH, X, Y, {"robust_weights": "curve"}, "robust_weights must be \"window\", not 'curve'."),
    # The parameters are looked at before the points, as vantrel-fit reads its options first.
    (BOTH, [], [], {"degree": 9}, "Please enter an integer between 0 and 6."),
]


@pytest.mark.parametrize("fits, x, y, keywords, message", REFUSALS)
def test_refusals_are_value_errors_with_the_programs_message(fits, x, y, keywords, message):
    for fit in fits:
        with pytest.raises(ValueError) as refused:
            fit(x, y, **keywords)
        assert str(refused.value) == message


def test_a_refused_argument_is_named_in_a_note():
    with pytest.raises(ValueError) as refused:
        vantrel.polynomial(X, Y, degree=7)
    assert refused.value.__notes__ == ["(the argument degree=7)"]


# (The window's two outermost points weigh nothing: degree 6 needs h 5, h 1 degree 0.)
@pytest.mark.parametrize("keywords", [{"degree": 0}, {"degree": 6, "half_window": 5},
                                      {"half_window": 1, "degree": 0}, {"robust": -50}, {"robust": 0},
                                      {"robust": 2**31 - 1}, {"degree": np.int64(2)}])
def test_parameters_at_their_limits_fit(keywords):
    x = np.linspace(0.0, 1.0, 40)
    result = vantrel.smooth(x, np.cos(7.0 * x), **keywords)
    assert result.not_computed == 0 and np.isfinite(result.fitted).all()
    assert result.degree == keywords.get("degree", 1)


def test_the_widest_window_needs_10001_points():
    x = np.arange(10001.0)
    assert np.isfinite(vantrel.smooth(x, np.sqrt(x), half_window=5000, robust=0).fitted).all()
    with pytest.raises(ValueError, match="at least 10001 points for half-window 5000, but only 10000"):
        vantrel.smooth(x[1:], x[1:], half_window=5000)


def test_negative_robust_counts_give_one_method():
    for fit in (vantrel.smooth, vantrel.polynomial):
        assert_same_bits(fit(X, Y, robust=-1).fitted, fit(X, Y, robust=-50).fitted)


def test_one_point_polynomial():
    assert_same_bits(vantrel.polynomial([2.0], [5.0], degree=0, robust=0).fitted, [5.0])
    with pytest.warns(vantrel.VantrelWarning, match="^1 of 1 fitted values could not be computed. "
                      "The least-squares system is singular"):
        result = vantrel.polynomial([2.0], [5.0], degree=1)
    assert result.not_computed == 1 and np.isnan(result.fitted).all()
    assert result.messages[0].startswith("1 of 1 fitted values")


def test_result_fields():
    result = vantrel.polynomial(X, Y, degree=2, robust=0)
    assert (result.mode, result.degree, result.half_window, result.robust) == ("polynomial", 2, None, 0)
    assert result.coefficients.shape == (3,) and result.messages == [] and result.not_computed == 0
    assert "residual_sd" not in result  # statistics only when asked for
    smoothed = vantrel.smooth(X, Y, statistics=True)
    assert smoothed.coefficients is None and smoothed.half_window == 3
    assert smoothed["fitted"] is smoothed.fitted
    for name in ("se", "lower", "upper"):
        assert smoothed[name].shape == X.shape
    assert np.all(smoothed.lower <= smoothed.fitted) and np.all(smoothed.fitted <= smoothed.upper)
    with pytest.raises(AttributeError):
        smoothed.standard_errors


def test_coefficient_table_as_a_linear_model_gives_it():
    # summary(lm(y ~ x)) on the six points of the README's worked example
    fit = vantrel.polynomial([1, 2, 3, 4, 5, 6], [1, 3, 2, 5, 4, 7], degree=1, robust=0, statistics=True)
    assert fit.terms == ["1", "x"]
    np.testing.assert_allclose(fit.t_values, [0.065242723366404923, 3.920151646659388422], rtol=1e-12)
    np.testing.assert_allclose(fit.p_values, [0.951111301704735124, 0.017245481149199368], rtol=1e-12)
    assert fit.confidence_intervals.shape == (2, 2)
    np.testing.assert_allclose(fit.confidence_intervals[:, 1] - fit.confidence_intervals[:, 0],
                               2 * 2.7764451051977987 * fit.standard_errors, rtol=1e-12)
    assert fit.f_statistic == pytest.approx(15.367588932806331, rel=1e-12)
    assert fit.f_p_value == pytest.approx(0.017245481149199333, rel=1e-12)
    assert fit.statistics_not_computed is None
    smoothed = vantrel.smooth(X, Y, statistics=True)
    assert smoothed.f_statistic is None and "t_values" not in smoothed


def test_smoothing_x_out_of_order_warns_with_the_readers_hint():
    x = X.copy()
    x[[3, 4]] = x[[4, 3]]
    with pytest.warns(vantrel.VantrelWarning, match="^You should probably sort data in ascending order of X"):
        result = vantrel.smooth(x, Y)
    assert result.messages == ["You should probably sort data in ascending order of X before loading."]
    # A polynomial does not depend on the order; equal neighbours are in order.
    import warnings
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        vantrel.polynomial(x, Y)
        vantrel.smooth(np.repeat(X, 2), np.repeat(Y, 2))


# The program's own words for the same refusals: vantrel-fit's standard error.
CLI_REFUSALS = [
    ({"degree": 7}, ["--degree", "7"]),
    ({"half_window": 0}, ["--half-window", "0"]),
    ({"robust": 2**31}, ["--robust", str(2**31)]),
    ({"degree": 1.5}, ["--degree", "1.5"]),
    ({"half_window": 4}, ["--half-window", "4"]),  # 9 points needed, 8 given
]


@pytest.mark.parametrize("keywords, arguments", CLI_REFUSALS)
def test_refusals_read_as_vantrel_fits(vantrel_fit, tmp_path, keywords, arguments):
    x, y = X[:8], Y[:8]
    cli = vantrel_fit(*arguments, write_points(tmp_path / "points.txt", x, y))
    assert cli.returncode == 1
    with pytest.raises(ValueError) as refused:
        vantrel.smooth(x, y, **keywords)
    assert str(refused.value) + "\n" == cli.stderr

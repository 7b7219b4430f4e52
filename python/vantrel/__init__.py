"""Robust curve fitting for X/Y points, on numpy arrays.

The fits of the desktop program Vantrel and its batch program ``vantrel-fit``, with the same
results to the last bit, at the speed of its C++ engine:

- ``smooth(x, y, ...)``: local polynomial smoothing over windows of 2h+1 neighbouring points,
  with bisquare robustness rounds or the iterated robust method;
- ``polynomial(x, y, ...)``: a least-squares polynomial, robust on request;
- ``read(path, columns=None)``: the points of a data file, read as the program reads them.

Both fits return a ``FitResult``: the fitted values, the coefficients of a polynomial, the
messages the program would show, and with ``statistics=True`` the figures of
``vantrel-fit --format json`` under the same names.

The fits release the GIL, so fits in several threads run side by side; Ctrl+C stops a long fit
on the main thread with KeyboardInterrupt. Refused points or arguments raise ValueError with the
program's own message.

Example::

    >>> import vantrel
    >>> x, y = vantrel.read("examples/outliers.txt")
    >>> fit = vantrel.polynomial(x, y, degree=2, robust=0, statistics=True)
    >>> fit.coefficients, fit.standard_errors
    (array([ 2.21831058,  0.63617641, -0.02264396]), array([1.41533165, 0.29757678, 0.01307877]))
    >>> vantrel.smooth(x, y, half_window=5, robust=-1).fitted[:3]
    array([2.29158074, 2.51597924, 2.74037775])
"""

from __future__ import annotations

import os
import warnings
from typing import Any, Optional, Tuple, Union

import numpy as np
import numpy.typing as npt

from . import _vantrel

__all__ = ["smooth", "polynomial", "read", "FitResult", "VantrelWarning"]
__version__: str = _vantrel.version


class VantrelWarning(UserWarning):
    """A message of the program about a fit or a file that did not stop it: values that could
    not be computed (and why), or X out of order for the smoother."""


class FitResult(dict):
    """The result of ``smooth`` or ``polynomial``: a dict whose keys are also attributes.

    Always present:

    fitted : numpy.ndarray of float64
        The fitted value at every point, in the order of the points; NaN where it could not be
        computed (``messages`` says how many and why).
    coefficients : numpy.ndarray of float64, or None
        ``polynomial``: the degree+1 coefficients, constant term first. ``smooth``: None.
    messages : list of str
        What the program would show beside this fit (each also issued as a VantrelWarning).
    not_computed : int
        How many fitted values are not finite.
    mode, degree, half_window, robust
        The fit's parameters ("smooth" or "polynomial"; half_window is None for polynomials).

    With ``statistics=True`` also, as ``vantrel-fit --format json`` names them (a figure that
    cannot be given is None; per-point values that cannot be given are NaN):

    n : int
        Points that count (weight above 0; for smoothing, every point with a fitted value).
    terms : list of str (``polynomial`` only)
        The coefficients' terms, "1", "x", "x²" ...
    standard_errors, t_values, p_values : numpy.ndarray (``polynomial`` only)
        One per coefficient, in the same order: its standard error, t value and two-sided p
        value from Student's t with the residual degrees of freedom.
    confidence_intervals : numpy.ndarray of shape (p, 2) (``polynomial`` only)
        The 95% confidence interval of each coefficient.
    residual_sd, r_squared, adjusted_r_squared, residual_df, equivalent_parameters : float
        Residual standard deviation, R² and its adjusted value, residual degrees of freedom
        (n - p, or delta1 for smoothing), and trace of the hat or smoother matrix.
    f_statistic, f_p_value : float
        The F test against the constant model (polynomial of degree 1 or more; else None).
    statistics_not_computed : str
        Why the figures are None when some fitted values are missing; else None.
    se, lower, upper : numpy.ndarray of float64
        Per point: the standard error of the fitted value and the 95% pointwise confidence band.
    """

    fitted: np.ndarray
    coefficients: Optional[np.ndarray]
    messages: list
    not_computed: int

    def __getattr__(self, name: str) -> Any:
        try:
            return self[name]
        except KeyError:
            raise AttributeError(name) from None

    def __dir__(self) -> list:
        return list(self.keys())

    def __repr__(self) -> str:
        if not self:
            return "FitResult()"
        width = max(len(key) for key in self) + 1
        lines = []
        for key, value in self.items():
            text = (np.array2string(value, threshold=6, max_line_width=1 << 30)
                    if isinstance(value, np.ndarray) else repr(value))
            lines.append(f"{key.rjust(width)}: {text}")
        return "\n".join(lines)


def _result(fields: dict) -> FitResult:
    # What a user looks at first stands first; then the parameters and the statistics.
    result = FitResult(fitted=fields.pop("fitted"), coefficients=fields.pop("coefficients", None),
                       messages=fields.pop("messages"))
    result.update(fields)
    for message in result["messages"]:
        warnings.warn(message, VantrelWarning, stacklevel=3)
    return result


def smooth(
    x: npt.ArrayLike,
    y: npt.ArrayLike,
    *,
    half_window: int = 3,
    degree: int = 1,
    robust: int = 10,
    robust_weights: str = "window",
    statistics: bool = False,
) -> FitResult:
    """Local polynomial smoothing of the points (x, y), as the program's Smooth mode.

    Every point is fitted by a polynomial of ``degree`` over its window of 2*half_window+1
    neighbouring points, counted by index (so x should rise from point to point), with tricube
    distance weights.

    Parameters
    ----------
    x, y : array_like
        The points: any one-dimensional sequence of numbers of equal length (lists, numpy
        arrays of any integer or float dtype, slices, pandas Series), converted to float64.
        Every value must be finite.
    half_window : int, default 3
        h, from 1 to 5000; at least 2h+1 points are needed.
    degree : int, default 1
        Degree of the local polynomials, 0 to 6.
    robust : int, default 10
        0: plain local least squares. R > 0: R rounds of bisquare reweighting, each window
        from its own residuals. Below 0: adaptive robust smoothing with a biweight scale,
        windows grown where needed and robust end fits (which negative number does not matter).
    robust_weights : str, default "window"
        Where the robustness weights come from: "window", each window's own residuals.
    statistics : bool, default False
        Also compute the fit's statistics (see FitResult).

    Returns
    -------
    FitResult
        ``fitted`` and the other fields described there.

    Raises
    ------
    ValueError
        With the program's message: an argument out of range ("Please enter an integer between
        1 and 5000."), too few points for the window, points that are not finite numbers, x and
        y of different lengths.
    KeyboardInterrupt
        Ctrl+C during the fit (on the main thread).

    Examples
    --------
    >>> x, y = vantrel.read("examples/outliers.txt")
    >>> vantrel.smooth(x, y, half_window=5, robust=-1).fitted[:3]
    array([2.29158074, 2.51597924, 2.74037775])
    """
    return _result(_vantrel.fit(x, y, False, degree, half_window, robust, robust_weights, bool(statistics)))


def polynomial(
    x: npt.ArrayLike,
    y: npt.ArrayLike,
    *,
    degree: int = 1,
    robust: int = 10,
    statistics: bool = False,
) -> FitResult:
    """A polynomial fitted to the points (x, y) by least squares, as the program's Polynomial mode.

    Parameters
    ----------
    x, y : array_like
        The points: any one-dimensional sequence of numbers of equal length (lists, numpy
        arrays of any integer or float dtype, slices, pandas Series), converted to float64.
        Every value must be finite. Their order does not matter.
    degree : int, default 1
        Degree of the polynomial, 0 to 6.
    robust : int, default 10
        0: plain least squares. R > 0: then R rounds of bisquare reweighting. Below 0: the
        iterated robust fit with a biweight scale estimate.
    statistics : bool, default False
        Also compute the fit's statistics: the coefficients' standard errors, residual SD, R²
        and the rest (see FitResult). Robust fits report them as a weighted linear model with
        the final weights.

    Returns
    -------
    FitResult
        ``coefficients`` (constant term first), ``fitted`` and the other fields described there.
        The coefficients are refined in extended precision; the fitted values are not.

    Raises
    ------
    ValueError
        With the program's message: a degree out of range, no points, points that are not
        finite numbers, x and y of different lengths.
    KeyboardInterrupt
        Ctrl+C during the fit (on the main thread).

    Examples
    --------
    >>> x, y = vantrel.read("examples/outliers.txt")
    >>> fit = vantrel.polynomial(x, y, degree=2, robust=0, statistics=True)
    >>> fit.coefficients, fit.standard_errors
    (array([ 2.21831058,  0.63617641, -0.02264396]), array([1.41533165, 0.29757678, 0.01307877]))
    """
    return _result(_vantrel.fit(x, y, True, degree, 3, robust, "window", bool(statistics)))


def read(
    path: Union[str, bytes, os.PathLike],
    columns: Optional[Tuple[Union[int, str], Union[int, str]]] = None,
) -> Tuple[np.ndarray, np.ndarray]:
    """The points of a data file, read as the program reads them.

    Plain text, one point per line, numbers separated by white space, commas, semicolons or
    tabs (whichever the first data line uses); header lines may stand first, and the last of
    them names the columns. At most 100000000 points.

    Parameters
    ----------
    path : str, bytes or path-like
        The file.
    columns : pair of int or str, optional
        The columns read as X and Y, each a column number counted from 1 (as ``vantrel-fit
        --columns``) or a header name. Default: columns 1 and 2.

    Returns
    -------
    (x, y) : tuple of numpy.ndarray of float64

    Raises
    ------
    OSError
        The file cannot be opened ("Couldn't open file", the path and the reason).
    ValueError
        The reader's refusal, with its message ("Line 12: column 3 is not a number."), or a
        column that does not exist.

    A file whose X does not rise still loads, with the reader's hint as a VantrelWarning.
    """
    x, y, messages = _vantrel.read(os.fsencode(path), columns)
    for message in messages:
        warnings.warn(message, VantrelWarning, stacklevel=2)
    return x, y

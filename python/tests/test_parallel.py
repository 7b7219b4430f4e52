"""Fits spread over threads (the GIL is released while they run) or processes give what they
give one at a time."""

import pickle
from concurrent.futures import ProcessPoolExecutor, ThreadPoolExecutor

import numpy as np

import vantrel
from conftest import assert_same_bits


def test_concurrent_fits_equal_sequential_ones():
    generator = np.random.default_rng(7)
    jobs = []
    for n in (50, 400, 3000):
        x = np.sort(generator.uniform(0.0, 10.0, n))
        y = np.sin(x) + generator.normal(0.0, 0.2, n)
        jobs += [
            (vantrel.smooth, x, y, {"half_window": 4, "robust": 3, "statistics": True}),
            (vantrel.smooth, x, y, {"half_window": 2, "degree": 2, "robust": -1, "statistics": True}),
            (vantrel.polynomial, x, y, {"degree": 3, "robust": 10, "statistics": True}),
            (vantrel.polynomial, x, y, {"degree": 2, "robust": -1}),
        ]
    expected = [fit(x, y, **keywords) for fit, x, y, keywords in jobs]
    with ThreadPoolExecutor(max_workers=4) as pool:
        rounds = [pool.map(lambda job: job[0](job[1], job[2], **job[3]), jobs) for _ in range(5)]
        results = [list(r) for r in rounds]
    for got in results:
        for result, want in zip(got, expected):
            assert result.keys() == want.keys()
            for key, value in want.items():
                if isinstance(value, np.ndarray):
                    assert_same_bits(result[key], value)
                else:
                    assert result[key] == value, key


def smooth_sine(seed):
    x = np.linspace(0.0, 10.0, 500)
    y = np.sin(x) + np.random.default_rng(seed).normal(0.0, 0.2, x.size)
    return vantrel.smooth(x, y, half_window=5, robust=3, statistics=True)


def test_results_travel_between_processes():
    result = smooth_sine(1)
    again = pickle.loads(pickle.dumps(result))
    assert type(again) is vantrel.FitResult and again.keys() == result.keys()
    assert_same_bits(again.fitted, result.fitted)
    assert again.residual_sd == result.residual_sd
    with ProcessPoolExecutor(max_workers=2) as pool:
        for seed, got in zip(range(4), pool.map(smooth_sine, range(4))):
            assert_same_bits(got.se, smooth_sine(seed).se)

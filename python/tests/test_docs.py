"""The examples in the module's documentation and in the README's Python section give what they
show, run from the source folder (they read examples/); help() shows each function's signature
and documentation."""

import doctest
import inspect
import pydoc
import typing

import pytest

import vantrel
from conftest import SOURCE

FLAGS = doctest.NORMALIZE_WHITESPACE | doctest.ELLIPSIS


def test_docstrings(monkeypatch):
    monkeypatch.chdir(SOURCE)
    result = doctest.testmod(vantrel, optionflags=FLAGS, extraglobs={"vantrel": vantrel})
    assert result.attempted > 0 and result.failed == 0


def test_readme(monkeypatch):
    pytest.importorskip("pandas")
    monkeypatch.chdir(SOURCE)
    result = doctest.testfile(str(SOURCE / "README.md"), module_relative=False, optionflags=FLAGS)
    assert result.attempted > 0 and result.failed == 0


# What help() shows of each function: the keyword-only parameters with their defaults, as the
# README's table gives them, and the sections of the docstring.
SIGNATURES = [
    (vantrel.smooth, "smooth(x, y, *, half_window=3, degree=1, robust=10, robust_weights='window', statistics=False)",
     ["half_window : int", "Raises", "ValueError", "KeyboardInterrupt", "Examples"]),
    (vantrel.polynomial, "polynomial(x, y, *, degree=1, robust=10, statistics=False)",
     ["degree : int", "constant term first", "ValueError", "Examples"]),
    (vantrel.read, "read(path, columns=None)", ["columns : pair of int or str", "OSError", "ValueError"]),
]


@pytest.mark.parametrize("function, signature, words", SIGNATURES, ids=lambda v: getattr(v, "__name__", ""))
def test_help_shows_the_signature_and_the_documentation(function, signature, words):
    bare = inspect.signature(function).replace(return_annotation=inspect.Signature.empty)
    bare = bare.replace(parameters=[p.replace(annotation=p.empty) for p in bare.parameters.values()])
    assert f"{function.__name__}{bare}" == signature
    # The hints name what the module imports, so that tools can resolve them.
    hints = typing.get_type_hints(function)
    assert set(hints) == set(inspect.signature(function).parameters) | {"return"}
    text = pydoc.render_doc(function, renderer=pydoc.plaintext)
    for word in words:
        assert word in text

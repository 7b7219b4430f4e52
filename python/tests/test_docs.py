"""The examples in the module's documentation and in the README's Python section give what they
show, run from the source folder (they read examples/)."""

import doctest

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

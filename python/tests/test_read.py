"""read: the reader's formats, column choice and refusals, with its messages: what vantrel-fit
reads from the same file."""

import os
from pathlib import Path

import numpy as np
import pytest

import vantrel
from conftest import assert_same_bits

# (file contents, columns, X, Y)
FILES = [
    ("x y\n1 2\n3 4\n", None, [1, 3], [2, 4]),
    ("1 2", None, [1], [2]),  # one point, no line end
    ("a,b\r\n-2,1e3\r\n0.5,\"3,25\"\r\n", None, [-2, 0.5], [1000, 3.25]),
    ("Zeit;Spannung\n0,0;2,317\n0,5;2,482\n", None, [0.0, 0.5], [2.317, 2.482]),
    ("t\ta\tb\n1\t10\t100\n2\t20\t200\n", None, [1, 2], [10, 20]),
    ("t a b\n1 10 100\n2 20 200\n", (1, 3), [1, 2], [100, 200]),
    ("t a b\n1 10 100\n2 20 200\n", ("b", "t"), [100, 200], [1, 2]),
    ("t a b\n1 10 100\n2 20 200\n", ("3", np.int64(2)), [100, 200], [10, 20]),
    ("x y\n1 2\n2 3\n\n\n", None, [1, 2], [2, 3]),  # blank lines at the end
    ("# run 7\nx y\n1 2\r3 4\r\n5 6\r", None, [1, 3, 5], [2, 4, 6]),  # CR alone, mixed line ends
    ("a\tb\n1,5\t2,25\n", None, [1.5], [2.25]),  # decimal comma between tabs
    ('1;2\n"3";"4,5"\n', None, [1, 3], [2, 4.5]),  # quoted fields
    ("run 7\nt v w\n1 2 3\n2 4 6\n", ("w", "v"), [3, 6], [2, 4]),  # the last header line names
    ("\nx y\n\n1 2\n\n2 3\n", None, [1, 2], [2, 3]),  # blank lines before and between the points
    ('"","speed","dist"\n"1",4,2\n"2",7,4\n', None, [4, 7], [2, 4]),  # R's write.csv: row names skipped
]


def cli_columns(columns):
    return [] if columns is None else ["--columns", ",".join(str(c) for c in columns)]


@pytest.mark.parametrize("text, columns, x, y", FILES)
def test_formats(vantrel_fit, tmp_path, text, columns, x, y):
    path = tmp_path / "data.txt"
    path.write_bytes(text.encode())
    got_x, got_y = vantrel.read(path, columns=columns)
    assert got_x.dtype == np.float64
    assert_same_bits(got_x, x)
    assert_same_bits(got_y, y)
    # vantrel-fit reads the same points from the file.
    run = vantrel_fit("--precise", "--mode", "polynomial", "--degree", 0, "--robust", 0, *cli_columns(columns), path)
    assert run.returncode == 0, run.stderr
    table = np.array([[float(v) for v in line.split("\t")] for line in run.stdout.splitlines()])
    assert_same_bits(got_x, table[:, 0])
    assert_same_bits(got_y, table[:, 1])


# (file contents, columns, message); {path} stands for the file's path
REFUSED = [
    ("", None, "ERROR: need 2 dimensions of data (X and Y values).\nThere is no text in {path}."),
    ("x y\n", None, "ERROR: need 2 dimensions of data (X and Y values).\nNo line of {path} holds two numbers."),
    ("1 2\n3 4 5\n", None, "Line 2 holds 3 numbers; every line needs 2.\n{path}, line 2"),
    ("1 2\n3 x\n", None, "Line 2: column 2 is not a number.\n{path}, line 2"),
    ("1 2\n3 nan\n", None, "Line 2 holds a value that is not a finite number.\n{path}, line 2"),
    ("1 2\n3 1e309\n", None, "Line 2 holds a value that is not a finite number.\n{path}, line 2"),
    ("1 2\n\n3 4 5\n", None, "Line 3 holds 3 numbers; every line needs 2.\n{path}, line 3"),
    ('1,2\n3,"4\n', None, "Line 2: column 2 is not a number.\n{path}, line 2"),  # a quote left open
    ("t a b\n1 10 100\n", (1, 4), "columns: there is no column 4; the data has 3"),
    ("t a b\n1 10 100\n", (0, 2), "columns: there is no column 0; the data has 3"),
    ("t a b\n1 10 100\n", ("t", "z"), "columns: no column is named 'z'"),
]
# columns that are no pair of column numbers or names: the module's own refusal.
NOT_A_PAIR = [
    ("1 2\n", "ab", "columns must be a pair (X, Y) of column numbers from 1 or header names, not 'ab'."),
    ("1 2\n", (1,), "columns must be a pair (X, Y) of column numbers from 1 or header names, not (1,)."),
    ("1 2\n", (1, 2.0), "columns must be a pair (X, Y) of column numbers from 1 or header names, not (1, 2.0)."),
    ("1 2\n", 5, "columns must be a pair (X, Y) of column numbers from 1 or header names, not 5."),
]


@pytest.mark.parametrize("text, columns, message", REFUSED + NOT_A_PAIR)
def test_refusals(tmp_path, text, columns, message):
    path = tmp_path / "data.txt"
    path.write_text(text)
    with pytest.raises(ValueError) as refused:
        vantrel.read(path, columns=columns)
    assert str(refused.value) == message.format(path=path)


@pytest.mark.parametrize("text, columns, message", REFUSED)
def test_refusals_read_as_vantrel_fits(vantrel_fit, tmp_path, text, columns, message):
    path = tmp_path / "data.txt"
    path.write_text(text)
    run = vantrel_fit(*cli_columns(columns), path)
    assert run.returncode == 1
    # vantrel-fit names its option where the module names its argument.
    assert run.stderr == message.format(path=path).replace("columns: ", "vantrel-fit: --columns: ") + "\n"


def test_descending_x_loads_with_the_hint(tmp_path):
    path = tmp_path / "data.txt"
    path.write_text("1 0\n3 0\n2 0\n0 0\n")
    with pytest.warns(vantrel.VantrelWarning) as warned:
        x, _ = vantrel.read(str(path))
    assert [str(w.message) for w in warned] == ["You should probably sort data in ascending order of X before loading."]
    assert_same_bits(x, [1, 3, 2, 0])


def test_files_that_cannot_be_opened(tmp_path):
    missing = tmp_path / "missing.txt"
    with pytest.raises(OSError) as refused:
        vantrel.read(missing)
    assert str(refused.value) == f"Couldn't open file\n{missing}: No such file or directory"
    with pytest.raises(OSError) as refused:
        vantrel.read(tmp_path)
    assert str(refused.value) == f"Couldn't open file\n{tmp_path}: Is a directory"
    # A name that is not UTF-8 is read by its bytes and shown as well as it can be.
    odd = os.fsencode(tmp_path) + b"/\xff.txt"
    with pytest.raises(OSError, match="\ufffd.txt: No such file or directory"):
        vantrel.read(odd)
    Path(os.fsdecode(odd)).write_text("1 2\n")
    assert_same_bits(vantrel.read(odd)[1], [2])

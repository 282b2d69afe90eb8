"""brackwen.filter_file: a file filtered within a memory budget, whole when
it fits, else in overlapping tiles that match the whole grid inside."""
import numpy as np
import pytest

import brackwen
from conftest import make_field


@pytest.fixture(scope="module")
def big(tmp_path_factory):
    path = tmp_path_factory.mktemp("grids") / "big.tif"
    grid = make_field(rows=2048, cols=2048)
    brackwen.write(grid, path)
    return path, brackwen.filter(grid, lowpass=1500)


def test_in_tiles_within_the_memory_and_whole_when_it_fits(tmp_path, big):
    path, want = big
    brackwen.filter_file(path, tmp_path / "tiled.tif", memory="80M", lowpass=1500)
    brackwen.filter_file(path, tmp_path / "whole.tif", lowpass=1500)
    tiled, whole = brackwen.read(tmp_path / "tiled.tif"), brackwen.read(tmp_path / "whole.tif")
    np.testing.assert_array_equal(whole.values, want.values)
    inside = (slice(60, -60), slice(60, -60))  # the overlap of a low-pass at 1500 m on 100 m cells
    d, w = tiled.values[inside] - want.values[inside], want.values[inside]
    assert 0 < np.sqrt(np.mean(d**2) / np.mean(w**2)) <= 1e-3  # tiled, and right
    assert "brackwen.filter_file(lowpass=1500" in tiled.attrs["history"].splitlines()[0]


@pytest.mark.parametrize("memory, words", [
    ("1M", "cannot hold one tile"),
    ("lots", "not an amount of memory"),
    (0, "not an amount of memory"),
])
def test_refused_memory(tmp_path, big, memory, words):
    with pytest.raises(ValueError, match=words):
        brackwen.filter_file(big[0], tmp_path / "out.tif", memory=memory, lowpass=1500)
    assert not (tmp_path / "out.tif").exists()

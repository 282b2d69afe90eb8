"""A dask-backed grid is filtered lazily in overlapping blocks, on the
threaded scheduler and on a cluster of worker processes, and gives the
in-memory result in the interior."""
import dask
import dask.array as da
import numpy as np
import pytest
import xarray as xr
from distributed import Client, LocalCluster

import brackwen
from conftest import make_field

# The distributed scheduler's event loop, on Debian 12's tornado.
pytestmark = pytest.mark.filterwarnings("ignore:make_current is deprecated:DeprecationWarning")

CHAINS = [dict(lowpass=1500), dict(highpass=1000), dict(bandpass=(2000, 600)), dict(continuation=200, derivative=1)]


def interior_error(got, want, ops, spacing=(100, 100)):
    """The RMS of the difference over the RMS of the result, inside the
    grid by the blocks' overlap (near its edges each block meets the grid's
    edge with its own extension)."""
    keywords = [(k, list(np.atleast_1d(v))) for k, v in ops.items()]
    rows, cols = brackwen._brackwen.overlap(keywords, True, *spacing)
    inside = (slice(rows, -rows), slice(cols, -cols))
    g, w = np.asarray(got)[inside], np.asarray(want)[inside]
    return np.sqrt(np.nanmean((g - w) ** 2) / np.nanmean(w**2))


@pytest.fixture(scope="module")
def grid():
    g = make_field(rows=384, cols=448)
    g[150:160, 200:230] = np.nan  # a hole across a block boundary
    return g


@pytest.mark.parametrize("ops", CHAINS, ids=lambda ops: ",".join(ops))
def test_lazy_blocks_give_the_whole_grid_result(grid, ops):
    lazy = brackwen.filter(grid.chunk({"y": 128, "x": 128}), **ops)
    assert isinstance(lazy.data, da.Array)  # nothing computed yet
    assert lazy.dims == grid.dims and "history" in lazy.attrs
    want = brackwen.filter(grid, **ops)
    with dask.config.set(scheduler="threads"):
        got = lazy.compute()
    assert np.array_equal(np.isnan(got.values), np.isnan(want.values))
    assert interior_error(got, want, ops) <= 1e-3


def test_overlap_wider_than_the_grid_takes_it_whole(grid):
    got = brackwen.filter(grid.chunk({"y": 96, "x": 112}), lowpass=20000).compute(scheduler="sync")
    np.testing.assert_array_equal(got.values, brackwen.filter(grid, lowpass=20000).values)


def test_blank_block_stays_blank(grid):
    g = grid.copy()
    g[:128, :128] = np.nan
    got = brackwen.filter(g.chunk({"y": 128, "x": 128}), highpass=300).compute(scheduler="sync")
    assert np.isnan(got.values[:100, :100]).all() and np.isfinite(got.values[200:, 200:]).all()


def test_geographic_blocks_use_the_whole_grids_flat_earth():
    lonlat = make_field(rows=200, cols=240, dx=0.02, dy=0.02, x0=10.0, y0=55.0).rename(y="lat", x="lon")
    ops = dict(lowpass=8000)
    got = brackwen.filter(lonlat.chunk({"lat": 64, "lon": 64}), **ops).compute(scheduler="sync")
    want = brackwen.filter(lonlat, **ops)
    about = dict(xlo=10.0, ylo=55.0, dx=0.02, dy=0.02, crs="geographic")
    assert interior_error(got, want, ops, brackwen._brackwen.length_spacing(200, 240, about)) <= 1e-3


@pytest.mark.parametrize("name", ["g.tif", "g.grd"])
def test_lazy_read_reads_a_window_a_block(tmp_path, grid, name):
    brackwen.write(grid, tmp_path / name)
    lazy = brackwen.read(tmp_path / name, chunks={"x": 100, "y": 128})
    assert isinstance(lazy.data, da.Array) and lazy.data.chunks == ((128,) * 3, (100,) * 4 + (48,))
    whole = brackwen.read(tmp_path / name)
    xr.testing.assert_identical(lazy.compute(), whole)
    assert isinstance(brackwen.read(tmp_path / name, chunks="auto").data, da.Array)


def test_distributed_cluster_of_processes(tmp_path, grid):
    # The workers read their own windows of the file, filter them, and send back the blocks.
    brackwen.write(grid, tmp_path / "g.tif")
    with LocalCluster(n_workers=3, threads_per_worker=1, processes=True, dashboard_address=None,
                      silence_logs=50) as cluster, Client(cluster) as client:
        lazy = brackwen.filter(brackwen.read(tmp_path / "g.tif", chunks=(128, 160)), bandpass=(2000, 600))
        got = client.compute(lazy).result()
        workers = client.run(lambda: __import__("os").getpid())
    assert len(set(workers.values())) == 3
    want = brackwen.filter(grid, bandpass=(2000, 600))
    assert interior_error(got, want, dict(bandpass=(2000, 600))) <= 1e-3

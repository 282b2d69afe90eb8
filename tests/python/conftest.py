"""Fixtures of the Python module's tests: a field whose parts are known, and
the built program to compare with."""
import os
import subprocess

import numpy as np
import pytest
import xarray as xr

import brackwen

# A projected CRS (UTM zone 33 north) and a geographic one, as GDAL writes them.
UTM33 = ('PROJCS["WGS 84 / UTM zone 33N",GEOGCS["WGS 84",DATUM["WGS_1984",SPHEROID["WGS 84",6378137,298.257223563]],'
         'PRIMEM["Greenwich",0],UNIT["degree",0.0174532925199433]],PROJECTION["Transverse_Mercator"],'
         'PARAMETER["latitude_of_origin",0],PARAMETER["central_meridian",15],PARAMETER["scale_factor",0.9996],'
         'PARAMETER["false_easting",500000],PARAMETER["false_northing",0],UNIT["metre",1],AUTHORITY["EPSG","32633"]]')
GEOGRAPHIC = ('GEOGCS["WGS 84",DATUM["WGS_1984",SPHEROID["WGS 84",6378137,298.257223563]],PRIMEM["Greenwich",0],'
              'UNIT["degree",0.0174532925199433],AUTHORITY["EPSG","4326"]]')


def make_field(rows=96, cols=128, dx=100.0, dy=100.0, x0=500000.0, y0=6000000.0, seed=1):
    """Two Gaussian bodies (wide and narrow), a gentle plane and a little
    noise, on a grid in metres with a CRS."""
    y = y0 + dy * np.arange(rows)
    x = x0 + dx * np.arange(cols)
    X, Y = np.meshgrid(x - x[cols // 2], y - y[rows // 2])
    z = (50 * np.exp(-(X**2 + Y**2) / (2 * 2000.0**2)) + 8 * np.exp(-((X - 2500) ** 2 + (Y + 1500) ** 2) / (2 * 300.0**2))
         + 0.002 * X - 0.001 * Y + np.random.default_rng(seed).normal(0, 0.2, X.shape))
    return xr.DataArray(z.astype(np.float32), dims=("y", "x"), coords={"y": y, "x": x}, name="z",
                        attrs={"crs_wkt": UTM33})


@pytest.fixture
def field():
    return make_field()


@pytest.fixture
def program():
    path = os.environ.get("BRACKWEN_PROGRAM")
    if not path:
        pytest.fail("BRACKWEN_PROGRAM names the built program (ctest sets it)")
    return path


@pytest.fixture
def cli(program, tmp_path):
    """cli(grid, *args): the grid filtered by `brackwen filter GRID OUT *args`, read back."""
    def run(grid, *args):
        src, out = tmp_path / "in.tif", tmp_path / "out.tif"
        brackwen.write(grid, src)
        subprocess.run([program, "filter", str(src), str(out), *args, "--quiet"], check=True,
                       capture_output=True, text=True)
        return brackwen.read(out)
    return run

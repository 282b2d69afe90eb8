"""brackwen.read and brackwen.write: round trips through the formats, the
georeferencing as coordinates, the CRS and NoData as attributes."""
import subprocess

import numpy as np
import pytest
import xarray as xr

import brackwen
from conftest import GEOGRAPHIC, make_field


@pytest.mark.parametrize("name, keeps_crs", [("g.tif", True), ("g.nc", True), ("g.grd", False), ("g.dsbb", True)])
def test_round_trip_keeps_values_coordinates_and_crs(tmp_path, field, name, keeps_crs):
    field[10:14, 20:30] = np.nan
    fmt = "dsbb" if name.endswith(".dsbb") else None
    brackwen.write(field, tmp_path / name, format=fmt)
    back = brackwen.read(tmp_path / name)
    assert back.dims == ("y", "x")
    np.testing.assert_allclose(back.x, field.x, rtol=0, atol=1e-6)
    np.testing.assert_allclose(back.y, field.y, rtol=0, atol=1e-6)
    np.testing.assert_allclose(back.values, field.values, rtol=1e-6, equal_nan=True)
    assert np.isnan(back.values[10:14, 20:30]).all()
    assert ("crs_wkt" in back.attrs) == keeps_crs
    if keeps_crs:
        assert "UTM zone 33N" in back.attrs["crs_wkt"]


@pytest.mark.parametrize("name", ["g.nc", "g.tif"])
def test_metadata_survives_a_round_trip(tmp_path, field, name):
    field.name = "bouguer"
    field.attrs.update(units="mGal", long_name="Bouguer anomaly", history="gridded by hand")
    brackwen.write(brackwen.filter(field, lowpass=1500), tmp_path / name)
    back = brackwen.read(tmp_path / name)
    assert back.attrs["units"] == "mGal" and back.attrs["long_name"] == "Bouguer anomaly"
    newest, oldest = back.attrs["history"].splitlines()
    assert "brackwen.filter(lowpass=1500" in newest and oldest == "gridded by hand"
    if name.endswith(".nc"):
        assert back.name == "bouguer"
        assert back.x.attrs["units"] == "metre"


def test_nodata_is_kept_and_blanks_read_as_nan(tmp_path, field):
    field.attrs["nodata"] = -99999.0
    field[0, 0] = np.nan
    brackwen.write(field, tmp_path / "g.tif")
    back = brackwen.read(tmp_path / "g.tif")
    assert back.attrs["nodata"] == -99999.0
    assert np.isnan(back.values[0, 0]) and np.isfinite(back.values[0, 1])
    # GDAL sees the value and the NoData it stands for.
    info = subprocess.run(["gdalinfo", str(tmp_path / "g.tif")], capture_output=True, text=True, check=True).stdout
    assert "NoData Value=-99999" in info


def test_geographic_grid_has_lat_lon(tmp_path):
    lonlat = make_field(rows=20, cols=30, dx=0.25, dy=0.25, x0=10.0, y0=50.0)
    lonlat.attrs["crs_wkt"] = GEOGRAPHIC
    brackwen.write(lonlat, tmp_path / "g.tif")
    back = brackwen.read(tmp_path / "g.tif")
    assert back.dims == ("lat", "lon")
    assert back.lat.attrs["units"] == "degrees_north"
    np.testing.assert_allclose(back.lon, lonlat.x, atol=1e-9)


def test_descending_north_up_array_is_written_the_right_way_up(tmp_path, field):
    north_up = field.isel(y=slice(None, None, -1))
    brackwen.write(north_up, tmp_path / "g.tif")
    back = brackwen.read(tmp_path / "g.tif")
    np.testing.assert_array_equal(back.values, field.values)
    np.testing.assert_allclose(back.y, field.y, atol=1e-6)


def test_file_made_by_gdal_reads_with_its_georeferencing(tmp_path, field):
    brackwen.write(field, tmp_path / "g.grd")
    subprocess.run(["gdal_translate", "-q", "-of", "netCDF", "-a_srs", "EPSG:32633", "-a_ullr", "0", "9600", "12800", "0",
                    str(tmp_path / "g.grd"), str(tmp_path / "g.nc")], check=True)
    back = brackwen.read(tmp_path / "g.nc")
    assert float(back.x[0]) == pytest.approx(50) and float(back.y[0]) == pytest.approx(50)
    assert float(back.x[1] - back.x[0]) == pytest.approx(100)
    assert "32633" in back.attrs["crs_wkt"]


@pytest.mark.parametrize("call, error, words", [
    (lambda d: brackwen.read(d / "missing.tif"), OSError, "no such file"),
    (lambda d: brackwen.read(d), OSError, "folder"),
    (lambda d: brackwen.write(make_field(), d / "g.unknownext"), ValueError, "give --format"),
    (lambda d: brackwen.write(make_field(), d / "g.tif", format="NoSuchDriver"), ValueError, "NoSuchDriver"),
    (lambda d: brackwen.write(make_field(), d / "nofolder" / "g.tif"), OSError, "g.tif"),
    (lambda d: brackwen.write(xr.DataArray(np.zeros((2, 3, 4), np.float32)), d / "g.tif"), ValueError, "3-D"),
    (lambda d: brackwen.write(np.zeros((4, 4), np.float32), d / "g.tif"), TypeError, "DataArray"),
])
def test_refusals_name_the_reason(tmp_path, call, error, words):
    with pytest.raises(error, match=words):
        call(tmp_path)


def test_refused_write_leaves_the_old_file(tmp_path, field):
    brackwen.write(field, tmp_path / "g.tif")
    before = (tmp_path / "g.tif").read_bytes()
    with pytest.raises(ValueError):
        brackwen.write(field, tmp_path / "g.tif", format="NoSuchDriver")
    assert (tmp_path / "g.tif").read_bytes() == before

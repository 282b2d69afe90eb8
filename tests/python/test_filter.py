"""brackwen.filter, separate and spectrum give the command line's numbers,
keep what the grid carries, and refuse what the command line refuses."""
import subprocess
import warnings

import numpy as np
import pytest
import xarray as xr

import brackwen
from conftest import GEOGRAPHIC, make_field


def same_numbers(got, want):
    """Equal within 1e-6 of the largest value (in practice bit for bit)."""
    got, want = np.asarray(got), np.asarray(want)
    assert np.array_equal(np.isnan(got), np.isnan(want))
    scale = np.nanmax(np.abs(want))
    assert np.nanmax(np.abs(got - want)) <= 1e-6 * scale


# Each row: the keywords of brackwen.filter, and the command line's options.
CASES = [
    (dict(lowpass=1500), ["--lowpass", "1500"]),
    (dict(highpass=1500), ["--highpass", "1500"]),
    (dict(bandpass=(4000, 800)), ["--bandpass", "4000,800"]),
    (dict(bandreject=(4000, 800)), ["--bandreject", "4000,800"]),
    (dict(continuation=300), ["--continue", "300"]),
    (dict(continuation=-50), ["--continue", "-50"]),
    (dict(derivative=2), ["--derivative", "2"]),
    (dict(azimuth=(30, 60)), ["--azimuth", "30,60"]),
    (dict(continuation=200, derivative=1, lowpass=600), ["--continue", "200", "--derivative", "1", "--lowpass", "600"]),
    (dict(derivative_x=True), ["--derivative-x"]),
    (dict(derivative_y=True, derivative_x=False), ["--derivative-y"]),
    (dict(gaussian_lowpass=1500), ["--gaussian-lowpass", "1500"]),
    (dict(gaussian_highpass=1500), ["--gaussian-highpass", "1500"]),
    (dict(rtp=(60, 10)), ["--rtp", "60,10"]),
    (dict(rtp=(15, -20), magnetization=(40, 5)), ["--rtp", "15,-20", "--magnetization", "40,5"]),
    (dict(continuation=-150, damping=0.001), ["--continue", "-150", "--damping", "0.001"]),
    (dict(lowpass=1000, horizontal_gradient=True), ["--lowpass", "1000", "--horizontal-gradient"]),
    (dict(analytic_signal=True), ["--analytic-signal"]),
    (dict(continuation=100, tilt=True), ["--continue", "100", "--tilt"]),
    (dict(lowpass=15, units="grid"), ["--lowpass", "15", "--units", "grid"]),
    (dict(highpass=2000, edges="none"), ["--highpass", "2000", "--edges", "none"]),
]


@pytest.mark.parametrize("kwargs, options", CASES, ids=[" ".join(o) for _, o in CASES])
def test_same_numbers_as_the_command_line(field, cli, kwargs, options):
    field[40:45, 60:70] = np.nan
    same_numbers(brackwen.filter(field, **kwargs), cli(field, *options))


def test_every_operation_has_a_case():
    covered = {k for kwargs, _ in CASES for k in kwargs} - {"units", "edges"}
    assert covered == set(brackwen.operations())


def test_dataarray_keeps_dims_coordinates_attributes_and_gains_history(field):
    field.attrs["units"] = "mGal"
    field.attrs["history"] = "made by hand"
    out = brackwen.filter(field, lowpass=1500)
    assert isinstance(out, xr.DataArray) and out.dtype == np.float32
    assert out.dims == field.dims and out.name == field.name
    xr.testing.assert_equal(out.x, field.x)
    xr.testing.assert_equal(out.y, field.y)
    assert out.attrs["units"] == "mGal" and out.attrs["crs_wkt"] == field.attrs["crs_wkt"]
    newest, oldest = out.attrs["history"].splitlines()
    assert newest.endswith("brackwen.filter(lowpass=1500, edges='mirror', units='map')")
    assert oldest == "made by hand"
    assert field.attrs["history"] == "made by hand"  # the input is left alone


def test_numpy_array_with_spacing_and_a_north_up_dataarray_give_the_same(field):
    want = brackwen.filter(field, lowpass=1500, azimuth=(20, 50)).values
    got = brackwen.filter(field.values, spacing=(100, 100), lowpass=1500, azimuth=(20, 50))
    assert isinstance(got, np.ndarray)
    np.testing.assert_array_equal(got, want)
    north_up = brackwen.filter(field.isel(y=slice(None, None, -1)), lowpass=1500, azimuth=(20, 50))
    assert float(north_up.y[0]) > float(north_up.y[-1])
    np.testing.assert_array_equal(north_up.values[::-1], want)


def test_operations_apply_in_keyword_order(field):
    # Both chains are linear, so they agree; what differs is the history.
    a = brackwen.filter(field, lowpass=1500, derivative=1)
    b = brackwen.filter(field, derivative=1, lowpass=1500)
    same_numbers(a, b)
    assert "filter(derivative=1, lowpass=1500" in b.attrs["history"]


def test_blanks_stay_blank_and_all_blank_is_refused(field):
    field[5:9, 5:9] = np.nan
    out = brackwen.filter(field, highpass=2000)
    assert np.array_equal(np.isnan(out.values), np.isnan(field.values))
    with pytest.raises(RuntimeError, match="every node of the grid is blank"):
        brackwen.filter(field * np.nan, lowpass=1500)


@pytest.mark.parametrize("kwargs, error, words", [
    (dict(lowpas=1500), TypeError, "unexpected keyword argument 'lowpas'"),
    (dict(), ValueError, "at least one operation"),
    (dict(lowpass=-1), ValueError, "lowpass: the wavelength must be above 0"),
    (dict(lowpass=(1, 2)), ValueError, "lowpass: takes one number"),
    (dict(lowpass="wide"), ValueError, "lowpass: takes numbers"),
    (dict(bandpass=(800, 4000)), ValueError, "shorter"),
    (dict(bandpass=1000), ValueError, "bandpass: takes 2 numbers"),
    (dict(derivative=4), ValueError, "1, 2 or 3"),
    (dict(derivative=1.5), ValueError, "1, 2 or 3"),
    (dict(azimuth=(60, 30)), ValueError, "azimuth"),
    (dict(continuation=float("inf")), ValueError, "finite"),
    (dict(rtp=(95, 0)), ValueError, "rtp: the inclination lies between -90 and 90"),
    (dict(rtp=(60, 0), magnetization=60), ValueError, "magnetization: takes 2 numbers"),
    (dict(lowpass=1500, magnetization=(60, 0)), ValueError, "magnetization: goes with rtp"),
    (dict(continuation=100, damping=0.01), ValueError, "damping: goes with a negative continuation"),
    (dict(continuation=-100, damping=-1), ValueError, "damping: A must not be negative"),
    (dict(tilt=True, lowpass=1500), ValueError, "lowpass: the tilt.* ends the chain"),
    (dict(tilt=1), ValueError, "tilt: a flag: give True"),
    (dict(lowpass=1500, edges="reflect"), ValueError, "edges"),
    (dict(lowpass=1500, units="km"), ValueError, "units"),
    (dict(lowpass=1500, spacing=(100, 100)), ValueError, "spacing= is for grids without coordinates"),
])
def test_refusals(field, kwargs, error, words):
    with pytest.raises(error, match=words):
        brackwen.filter(field, **kwargs)


@pytest.mark.parametrize("grid, kwargs, words", [
    (np.zeros((8, 8), np.float32), dict(lowpass=3), r"spacing=\(dy, dx\)"),
    (np.zeros((8, 8), np.float32), dict(lowpass=3, spacing=(0, 1)), "two positive numbers"),
    (np.zeros(8, np.float32), dict(lowpass=3, units="grid"), "2-D"),
    (np.zeros((1, 8), np.float32), dict(lowpass=3, units="grid"), "at least 2 rows"),
    (xr.DataArray(np.zeros((3, 3), np.float32), dims=("y", "x"), coords={"y": [0, 1, 3], "x": [0, 1, 2]}),
     dict(lowpass=3), "y is not evenly spaced"),
    (xr.DataArray(np.zeros((3, 4), np.float32), dims=("x", "y")), dict(lowpass=3, units="grid"), "transpose"),
])
def test_refused_grids(grid, kwargs, words):
    with pytest.raises(ValueError, match=words):
        brackwen.filter(grid, **kwargs)


def test_warnings_as_the_command_line_notes(field):
    with pytest.warns(RuntimeWarning, match="damping=A"):
        brackwen.filter(field, continuation=-300)
    mostly_blank = field.copy()
    mostly_blank[:70] = np.nan
    with pytest.warns(RuntimeWarning, match="of the grid is blank"):
        brackwen.filter(mostly_blank, lowpass=1500)
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        brackwen.filter(field, continuation=-300, damping=0.001)
        brackwen.filter(field, continuation=-20)


def test_progress_is_told_in_order(field):
    heard = []
    brackwen.filter(field, lowpass=1500, progress=lambda f, stage: heard.append((f, stage)))
    assert heard and [f for f, _ in heard] == sorted(f for f, _ in heard)
    assert "transforming" in {s for _, s in heard}


def test_exception_in_progress_reaches_the_caller(field):
    def stop(fraction, stage):
        raise KeyboardInterrupt
    with pytest.raises(KeyboardInterrupt):
        brackwen.filter(field, lowpass=1500, progress=stop)


@pytest.mark.parametrize("gaussian", [False, True])
def test_separate_adds_back_and_equals_the_command_line(tmp_path, field, program, gaussian):
    field[40:45, 60:70] = np.nan
    regional, residual = brackwen.separate(field, at=1500, gaussian=gaussian)
    # Exactly back wherever the regional is no larger than the grid (as the
    # library promises), within a rounding of the regional elsewhere.
    ok = np.isfinite(field.values)
    exact = ok & (np.abs(regional.values) <= np.abs(field.values))
    np.testing.assert_array_equal((regional + residual).values[exact], field.values[exact])
    np.testing.assert_allclose((regional + residual).values[ok], field.values[ok], rtol=0, atol=1e-6)
    assert "brackwen.separate(at=1500" in regional.attrs["history"].splitlines()[0]
    brackwen.write(field, tmp_path / "g.tif")
    subprocess.run([program, "separate", str(tmp_path / "g.tif"), str(tmp_path / "r.tif"), str(tmp_path / "s.tif"),
                    "--at", "1500", "--quiet", *(["--gaussian"] if gaussian else [])], check=True, capture_output=True)
    same_numbers(regional, brackwen.read(tmp_path / "r.tif"))
    same_numbers(residual, brackwen.read(tmp_path / "s.tif"))
    r, s = brackwen.separate(field.values, at=1500, gaussian=gaussian, spacing=(100, 100))
    np.testing.assert_array_equal(r, regional.values)
    assert isinstance(s, np.ndarray)


def test_geographic_grid_is_filtered_in_metres_as_the_command_line_does(cli):
    lonlat = make_field(rows=80, cols=120, dx=0.02, dy=0.02, x0=10.0, y0=55.0)
    lonlat = lonlat.rename(y="lat", x="lon")
    lonlat.attrs["crs_wkt"] = GEOGRAPHIC
    out = brackwen.filter(lonlat, lowpass=8000, continuation=500)
    same_numbers(out, cli(lonlat, "--lowpass", "8000", "--continue", "500"))
    # Without a CRS, lat/lon dims say the same.
    del lonlat.attrs["crs_wkt"]
    np.testing.assert_array_equal(brackwen.filter(lonlat, lowpass=8000, continuation=500).values, out.values)


def test_wavelength_below_two_cells_is_refused(field):
    with pytest.raises(ValueError, match="two cells|shortest"):
        brackwen.filter(field, lowpass=150)


def test_spectrum_equals_the_command_lines_table(tmp_path, field, program):
    brackwen.write(field, tmp_path / "g.tif")
    subprocess.run([program, "spectrum", str(tmp_path / "g.tif"), "--csv", str(tmp_path / "p.csv")], check=True,
                   capture_output=True)
    table = np.loadtxt(tmp_path / "p.csv", delimiter=",", skiprows=1)
    s = brackwen.spectrum(field)
    assert s.dims == ("wavenumber",) and s.wavenumber.attrs["units"] == "cycles per map unit"
    np.testing.assert_allclose(s.wavenumber, table[:, 0], rtol=1e-8)
    np.testing.assert_allclose(s.values, table[:, 1], rtol=1e-8)
    np.testing.assert_array_equal(s.elements, table[:, 3])
    np.testing.assert_allclose(brackwen.spectrum(field.values, spacing=(100, 100)), s.values, rtol=1e-12)

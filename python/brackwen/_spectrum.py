"""brackwen.spectrum: the radially averaged power spectrum as a DataArray."""
import numpy as np
import xarray as xr

from . import _brackwen
from ._grid import Placement, description


def spectrum(grid, *, spacing=None, progress=None):
    """The radially averaged power spectrum of the grid (best-fit plane
    removed, blanks filled, tapered by a window whose loss of power is made
    good, rings of the grid's own wavenumber step), as the ``brackwen spectrum``
    command gives it: a DataArray ``power`` over ``wavenumber`` (cycles per
    map unit; per metre on a geographic grid), with the number of spectral
    elements of each ring as the coordinate ``elements``. ``grid`` as for
    filter (a numpy array needs ``spacing=(dy, dx)``). Raises ValueError, RuntimeError (every node blank).
    """
    p = Placement.of(grid, spacing)
    if not p.known:
        raise ValueError("give spacing=(dy, dx) for a grid without coordinates")
    values = np.ascontiguousarray(p.ascending(np.asarray(grid)), dtype=np.float32)
    k, power, count = _brackwen.spectrum(values, description(grid, p), progress)
    out = xr.DataArray(power, dims=("wavenumber",), coords={"wavenumber": k, "elements": ("wavenumber", count)},
                       name="power", attrs={"long_name": "radially averaged power spectrum"})
    geographic = isinstance(grid, xr.DataArray) and description(grid, p).get("crs") == "geographic"
    unit = "cycles per metre" if geographic else "cycles per map unit"
    out["wavenumber"].attrs.update(units=unit, long_name="radial wavenumber")
    return out

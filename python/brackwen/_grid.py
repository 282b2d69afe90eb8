"""Grids between files, DataArrays and the compiled extension."""
import functools
import os

import numpy as np
import xarray as xr

from . import _brackwen

# The top-level keywords of a geographic CRS in well-known text (WKT 1, WKT 2).
_GEOGRAPHIC = ("GEOGCS[", "GEOGCRS[", "GEODCRS[", "GEOGRAPHICCRS[")


# Dim names that say which axis is which.
_X_NAMES = ("x", "lon", "longitude", "easting")
_Y_NAMES = ("y", "lat", "latitude", "northing")


def is_geographic(wkt):
    """True when the well-known text names a geographic (degrees) CRS."""
    return wkt.lstrip().upper().startswith(_GEOGRAPHIC)


def read(path, chunks=None):
    """The grid of the file at ``path`` as an ``xarray.DataArray``.

    Dims (y, x), or (lat, lon) for a geographic grid, ascending as stored;
    blanks as NaN; named as the file's variable (else "z"). Attributes, as
    the file has them: ``units``, ``long_name``, ``history``, ``crs_wkt``
    (the CRS as well-known text) and ``nodata`` (the file's NoData value,
    also in the encoding as ``_FillValue``). Packed values come unpacked.
    With ``chunks`` (as dask takes them: 4096, (4096, 2048), {"y": 4096,
    "x": 2048}, "auto") the values are a dask array, each block read from
    the file, a window at a time, only when it is computed, so that a grid
    larger than memory can be worked on. Raises OSError when the file
    cannot be read.
    """
    path = os.fspath(path)
    g = _brackwen.read(path) if chunks is None else _brackwen.read_header(path)
    geographic = g["crs"] == "geographic"
    ydim, xdim = ("lat", "lon") if geographic else ("y", "x")
    if chunks is None:
        values = g.pop("values")
    else:
        if isinstance(chunks, dict):
            chunks = (chunks.get(ydim, -1), chunks.get(xdim, -1))
        values = _lazy_values(path, g.pop("shape"), chunks)
    rows, cols = values.shape
    y = g["ylo"] + g["dy"] * np.arange(rows)
    x = g["xlo"] + g["dx"] * np.arange(cols)
    da = xr.DataArray(values, dims=(ydim, xdim), coords={ydim: y, xdim: x}, name=g["variable"] or "z")
    if geographic:
        da[ydim].attrs.update(units="degrees_north", standard_name="latitude")
        da[xdim].attrs.update(units="degrees_east", standard_name="longitude")
    elif g["coordinate_unit"]:
        for dim in (ydim, xdim):
            da[dim].attrs["units"] = g["coordinate_unit"]
    for key in ("units", "long_name", "history"):
        if g[key]:
            da.attrs[key] = g[key]
    if g["projection"]:
        da.attrs["crs_wkt"] = g["projection"]
    if g["nodata"] is not None:
        da.attrs["nodata"] = g["nodata"]
        da.encoding["_FillValue"] = np.float32(g["nodata"])
    return da


def _lazy_values(path, shape, chunks):
    """A dask array of the file's values whose blocks read their windows."""
    import dask.array as dsa

    chunks = dsa.core.normalize_chunks(chunks, shape, dtype=np.float32)
    return dsa.map_blocks(functools.partial(_read_block, path), chunks=chunks, dtype=np.float32,
                          meta=np.empty((0, 0), dtype=np.float32))


def _read_block(path, block_info=None):
    (r0, r1), (c0, c1) = block_info[None]["array-location"]
    return _brackwen.read_window(path, r0, c0, r1 - r0, c1 - c0)


def write(grid, path, format=None):
    """Writes the DataArray ``grid`` to ``path``, whole or not at all.

    ``format`` is dsaa, dsbb, dsrb or a GDAL driver name (GTiff, netCDF,
    ...); by default the one the extension names. The CRS (``crs_wkt`` or
    ``spatial_ref``), NoData (``nodata`` or ``_FillValue``), ``units``,
    ``long_name``, ``history`` and the name go with it, where the format
    holds them. Raises ValueError for a grid or format that cannot be
    written, OSError when the file cannot be written.
    """
    if not isinstance(grid, xr.DataArray):
        raise TypeError("brackwen.write takes an xarray.DataArray")
    p = Placement.of(grid, None)
    values = p.ascending(np.asarray(grid.values))
    _brackwen.write(values, description(grid, p), os.fspath(path), format or "")


def description(grid, p):
    """What the extension is told of a grid besides its values: where it
    lies (from the placement `p`) and, for a DataArray, what it carries."""
    d = dict(xlo=p.xlo, ylo=p.ylo, dx=p.dx, dy=p.dy, georeferenced=p.known)
    if not isinstance(grid, xr.DataArray):
        return d
    wkt = crs_of(grid)
    ydim, xdim = grid.dims
    geographic = is_geographic(wkt) if wkt else (ydim, xdim) in (("lat", "lon"), ("latitude", "longitude"))
    d.update(projection=wkt, crs="geographic" if geographic else "projected" if wkt else "none",
             nodata=nodata_of(grid), variable=str(grid.name) if grid.name is not None else "")
    for key in ("units", "long_name", "history"):
        if isinstance(grid.attrs.get(key), str):
            d[key] = grid.attrs[key]
    unit = grid[xdim].attrs.get("units") if xdim in grid.coords else None
    if isinstance(unit, str) and not geographic:
        d["coordinate_unit"] = unit
    return d


def crs_of(grid):
    """The CRS of a DataArray as well-known text, or ''."""
    for key in ("crs_wkt", "spatial_ref"):
        if isinstance(grid.attrs.get(key), str):
            return grid.attrs[key]
    ref = grid.coords.get("spatial_ref")
    if ref is not None:
        for key in ("crs_wkt", "spatial_ref"):
            if isinstance(ref.attrs.get(key), str):
                return ref.attrs[key]
    return ""


def nodata_of(grid):
    """The NoData value of a DataArray, or None."""
    for v in (grid.attrs.get("nodata"), grid.attrs.get("_FillValue"), grid.encoding.get("_FillValue")):
        if v is not None and np.isfinite(v):
            return float(v)
    return None


def _axis(coord, name):
    """(first value, step, descending) of an evenly spaced coordinate."""
    c = np.asarray(coord, dtype=np.float64)
    if c.ndim != 1 or c.size < 2:
        raise ValueError(f"coordinate {name} needs at least 2 values")
    step = (c[-1] - c[0]) / (c.size - 1)
    if not np.isfinite(step) or step == 0 or np.any(np.abs(np.diff(c) - step) > 1e-6 * abs(step)):
        raise ValueError(f"coordinate {name} is not evenly spaced")
    return (c[0], step, False) if step > 0 else (c[-1], -step, True)


class Placement:
    """Where a grid lies: origin and spacing in map units (southern row and
    western column first), and which axes of the array run the other way."""

    def __init__(self, xlo=0.0, ylo=0.0, dx=1.0, dy=1.0, flip_y=False, flip_x=False, known=True):
        self.xlo, self.ylo, self.dx, self.dy = xlo, ylo, dx, dy
        self.flip_y, self.flip_x = flip_y, flip_x
        self.known = known  # the spacing came from coordinates or spacing=

    @classmethod
    def of(cls, grid, spacing):
        """The placement of a DataArray (from its coordinates) or of a numpy
        array (from ``spacing=(dy, dx)``; unknown without it)."""
        if getattr(grid, "ndim", None) != 2:
            raise ValueError(f"a grid is a 2-D array (rows, columns), not {getattr(grid, 'ndim', 0)}-D")
        if spacing is not None:
            dy, dx = (float(s) for s in spacing)
            if not (dy > 0 and dx > 0 and np.isfinite(dx) and np.isfinite(dy)):
                raise ValueError("spacing=(dy, dx) must be two positive numbers")
        if not isinstance(grid, xr.DataArray):
            return cls(dx=dx, dy=dy) if spacing is not None else cls(known=False)
        ydim, xdim = grid.dims
        if ydim in _X_NAMES and xdim in _Y_NAMES:
            raise ValueError(f"the dims are ({ydim}, {xdim}): rows run along Y, so give grid.transpose()")
        have = [d in grid.coords for d in (ydim, xdim)]
        if all(have):
            if spacing is not None:
                raise ValueError("spacing= is for grids without coordinates: this one has them")
            ylo, dy, flip_y = _axis(grid[ydim], ydim)
            xlo, dx, flip_x = _axis(grid[xdim], xdim)
            return cls(xlo, ylo, dx, dy, flip_y, flip_x)
        if any(have):
            raise ValueError(f"the grid has coordinates for one of {ydim}, {xdim} only")
        return cls(dx=dx, dy=dy) if spacing is not None else cls(known=False)

    def ascending(self, values):
        """The values with the southern row and the western column first."""
        if self.flip_y:
            values = values[::-1, :]
        if self.flip_x:
            values = values[:, ::-1]
        return values

    as_given = ascending  # the same flips undo themselves

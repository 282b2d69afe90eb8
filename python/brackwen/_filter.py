"""brackwen.filter and brackwen.separate: in memory, or lazily on dask."""
import datetime
import functools

import numpy as np
import xarray as xr

from . import _brackwen
from ._grid import Placement, crs_of


def operations():
    """The keywords of the operations brackwen.filter takes, in order."""
    return list(_brackwen.operation_names())


def filter(grid, *, edges="mirror", units="map", spacing=None, progress=None, **ops):
    """The grid filtered in the wavenumber domain, operations in keyword order.

    Operations (the command line's options, underscores for hyphens):
    ``lowpass=WL``, ``highpass=WL``, ``bandpass=(long, short)``,
    ``bandreject=(long, short)``, ``continuation=H`` (up for H > 0),
    ``derivative=N`` (vertical, order 1 to 3, downward), ``azimuth=(from,
    to)`` (degrees from Y towards X), ``derivative_x=True`` (east),
    ``derivative_y=True`` (north), ``gaussian_lowpass=WL``,
    ``gaussian_highpass=WL``, ``rtp=(inc, dec)`` (degrees; with
    ``magnetization=(inc, dec)`` for remanence), ``damping=A`` (with a
    negative continuation), and the magnitudes that end a chain:
    ``horizontal_gradient=True``, ``analytic_signal=True``, ``tilt=True``
    (degrees). ``operations()`` lists the keywords.
    Lengths are in the units of the coordinates (``units="map"``) or in grid
    intervals (``units="grid"``). ``edges="mirror"`` removes the best-fit
    plane and extends the grid by mirror symmetry; ``"none"`` transforms it
    as it is. ``grid`` is a DataArray (spacing from its coordinates) or a
    numpy array (row 0 southern; ``spacing=(dy, dx)``). Returns the same
    kind, float32, blanks where the grid had them; a DataArray keeps its
    dims, coordinates and attributes and gains a line of ``history``. A
    dask-backed DataArray comes back lazy. ``progress(fraction, stage)`` is
    called as the work goes on (in memory only). Raises TypeError for an
    unknown keyword, ValueError for a value or grid the filter cannot take,
    RuntimeError when the work cannot be done (every node blank, overflow).
    """
    keywords = _keywords(ops)
    mirror, map_units = _treatment(edges, units)
    p = Placement.of(grid, spacing)
    if map_units and not p.known:
        raise ValueError("give spacing=(dy, dx) for a grid without coordinates, or units='grid'")
    call = functools.partial(_filter_block, dx=p.dx, dy=p.dy, keywords=keywords, mirror=mirror,
                             map_units=map_units, projection=crs_of(grid) if isinstance(grid, xr.DataArray) else "")
    if not isinstance(grid, xr.DataArray):
        return call(p.ascending(np.asarray(grid)), progress=progress)
    if _is_dask(grid):
        data = _lazy(p.ascending(grid.data), call, _brackwen.overlap(keywords, map_units, p.dx, p.dy))
    else:
        data = call(p.ascending(np.asarray(grid.values)), progress=progress)
    return _like(grid, p.as_given(data), "filter", ops, edges, units)


def separate(grid, *, at, edges="mirror", units="map", spacing=None, progress=None):
    """The regional field (low-pass at wavelength ``at``) and the residual
    (the grid minus the regional), as a pair of the grid's kind; options as
    for filter."""
    regional = filter(grid, edges=edges, units=units, spacing=spacing, progress=progress, lowpass=at)
    residual = grid - regional
    if isinstance(grid, xr.DataArray):
        residual = residual.astype(np.float32)
        residual.attrs = dict(grid.attrs)
        residual.name = grid.name
        _add_history(residual, _call_text("separate (residual)", {"at": at}, edges, units))
        _add_history(regional, _call_text("separate (regional)", {"at": at}, edges, units), replace=True)
    else:
        residual = np.asarray(residual, dtype=np.float32)
    return regional, residual


def _keywords(ops):
    """[(keyword, [numbers])] in the order given; flags set False are left out."""
    names = set(_brackwen.operation_names())
    out = []
    for name, value in ops.items():
        if name not in names:
            raise TypeError(f"filter() got an unexpected keyword argument '{name}' "
                            f"(operations: {', '.join(_brackwen.operation_names())})")
        if value is True:
            out.append((name, []))
        elif value is False or value is None:
            continue
        else:
            numbers = value if isinstance(value, (tuple, list, np.ndarray)) else [value]
            try:
                out.append((name, [float(v) for v in numbers]))
            except (TypeError, ValueError):
                raise ValueError(f"{name}: takes numbers, not {value!r}") from None
    if not out:
        raise ValueError("give at least one operation (for example lowpass=8000)")
    return out


def _treatment(edges, units):
    if edges not in ("mirror", "none"):
        raise ValueError(f"edges takes 'mirror' or 'none', not {edges!r}")
    if units not in ("map", "grid"):
        raise ValueError(f"units takes 'map' or 'grid', not {units!r}")
    return edges == "mirror", units == "map"


def _filter_block(values, *, dx, dy, keywords, mirror, map_units, projection, progress=None):
    """One grid or block through the extension."""
    values = np.ascontiguousarray(values, dtype=np.float32)
    return _brackwen.filter(values, dx, dy, keywords, mirror, map_units, projection, progress)


def _is_dask(grid):
    return type(grid.data).__module__.startswith("dask")


def _lazy(data, call, overlap):
    """The dask array filtered block by block, each block with `overlap`
    (rows, columns) of its neighbours around it. An axis that the overlap
    would cover whole is taken in one block."""
    depth = {}
    for axis, reach in enumerate(overlap):
        if reach >= data.shape[axis] or (reach and len(data.chunks[axis]) == 1):
            data = data.rechunk({axis: -1})
            depth[axis] = 0
        else:
            depth[axis] = reach
    block = functools.partial(_blank_tolerant, call)
    return data.map_overlap(block, depth=depth, boundary="none", dtype=np.float32,
                            meta=np.empty((0, 0), dtype=np.float32))


def _blank_tolerant(call, values):
    """A block that is all blank stays blank: only a wholly blank grid is an
    error."""
    values = np.ascontiguousarray(values, dtype=np.float32)
    if values.size == 0 or np.isnan(values).all():
        return values
    return call(values)


def _like(grid, data, verb, ops, edges, units):
    """A DataArray of `data` with the dims, coordinates, name and attributes
    of `grid`, and a line of history for the call."""
    out = xr.DataArray(data, dims=grid.dims, coords=grid.coords, name=grid.name, attrs=dict(grid.attrs))
    if "_FillValue" in grid.encoding:
        out.encoding["_FillValue"] = grid.encoding["_FillValue"]
    _add_history(out, _call_text(verb, ops, edges, units))
    return out


def _call_text(verb, ops, edges, units):
    args = [f"{k}={v!r}" for k, v in ops.items()] + [f"edges={edges!r}", f"units={units!r}"]
    return f"brackwen.{verb}({', '.join(args)})"


def _add_history(da, text, replace=False):
    """Puts a dated line first in the history (newest first, as NCO and CDO
    write it); `replace` takes the place of the line added last."""
    stamp = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")
    lines = str(da.attrs.get("history", "")).splitlines()
    if replace and lines:
        lines = lines[1:]
    da.attrs["history"] = "\n".join([f"{stamp}: {text}"] + lines)

"""brackwen.filter and brackwen.separate: in memory, or lazily on dask."""
import datetime
import functools
import os
import warnings

import numpy as np
import xarray as xr

from . import _brackwen
from ._grid import Placement, description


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

    Lengths are in the units of the coordinates (``units="map"``; metres on
    a geographic grid, taken on a flat earth at its middle latitude) or in
    grid intervals (``units="grid"``). ``edges="mirror"`` removes the
    best-fit plane and extends the grid by mirror symmetry; ``"none"``
    transforms it as it is. ``grid`` is a DataArray (spacing from its
    coordinates) or a numpy array (row 0 southern; ``spacing=(dy, dx)``).
    Returns the same kind, float32, blanks where the grid had them; a
    DataArray keeps its dims, coordinates and attributes and gains a line of
    ``history``. A dask-backed DataArray comes back lazy. ``progress(fraction,
    stage)`` is called as the work goes on (in memory only). Raises TypeError
    for an unknown keyword, ValueError for a value or grid the filter cannot
    take (a wavelength below two cells, ...), RuntimeError when the work
    cannot be done (every node blank, overflow).
    """
    keywords = _keywords(ops)
    mirror, map_units = _treatment(edges, units)
    p = _placement(grid, spacing, map_units)
    about = description(grid, p)
    _warn(grid, keywords, map_units, about)
    if not isinstance(grid, xr.DataArray):
        return _brackwen.filter(_values(grid, p), about, keywords, mirror, map_units, progress)
    if _is_dask(grid):
        data = _lazy(p.ascending(grid.data), about, keywords, mirror, map_units)
    else:
        data = _brackwen.filter(_values(grid.values, p), about, keywords, mirror, map_units, progress)
    return _like(grid, p.as_given(data), _call_text("filter", ops, edges, units))


def filter_file(input, output, *, format=None, memory=None, edges="mirror", units="map", progress=None, **ops):
    """Filters the grid file ``input`` into ``output`` as ``brackwen filter``
    does, within about ``memory`` bytes (an int, or text such as "600M" or
    "8G"; by default half the memory available): in one transform when that
    fits, else in overlapping tiles read and written a window at a time, so
    that a grid larger than memory can be filtered. The output is written
    whole or not at all, described as the input, with a line of history.
    Operations and options as for filter. Raises ValueError (also when
    ``memory`` cannot hold one tile with its overlap), OSError, RuntimeError.
    """
    keywords = _keywords(ops)
    mirror, map_units = _treatment(edges, units)
    history = f"{_stamp()}: {_call_text('filter_file', ops, edges, units)}"
    _brackwen.filter_file(os.fspath(input), os.fspath(output), format or "", keywords, mirror, map_units,
                          _bytes(memory), history, progress)


# Suffixes of an amount of memory, as the command line's --memory takes them.
_UNITS = {"TB": 2**40, "GB": 2**30, "MB": 2**20, "KB": 2**10, "T": 2**40, "G": 2**30, "M": 2**20, "K": 2**10, "B": 1}


def _bytes(memory):
    """An amount of memory in bytes, or None for the default."""
    if memory is None:
        return None
    if isinstance(memory, str):
        text = memory.strip().upper()
        unit = next((u for u in _UNITS if text.endswith(u) and len(text) > len(u)), None)
        try:
            number = float(text[: -len(unit)] if unit else text) * (_UNITS[unit] if unit else 1)
        except ValueError:
            raise ValueError(f"memory: {memory!r} is not an amount of memory (for example '600M' or '8G')") from None
    else:
        number = float(memory)
    if not (number >= 1 and np.isfinite(number)):
        raise ValueError(f"memory: {memory!r} is not an amount of memory (for example '600M' or '8G')")
    return int(number)


def separate(grid, *, at, gaussian=False, edges="mirror", units="map", spacing=None, progress=None):
    """The regional field, low-passed at wavelength ``at`` (Butterworth as
    ``lowpass``, or Gaussian, 1/2 at ``at``, when ``gaussian``), and the
    residual, the grid minus the regional, so that the two add back to the
    grid; as ``brackwen separate`` gives them. A pair of the grid's kind;
    the other options as for filter. Not for dask-backed grids."""
    mirror, map_units = _treatment(edges, units)
    p = _placement(grid, spacing, map_units)
    if isinstance(grid, xr.DataArray) and _is_dask(grid):
        raise ValueError("separate takes a grid in memory: for a dask-backed one, filter(grid, lowpass=at) "
                         "and subtract")
    values = _values(grid if not isinstance(grid, xr.DataArray) else grid.values, p)
    regional, residual = _brackwen.separate(values, description(grid, p), float(at), bool(gaussian), mirror,
                                            map_units, progress)
    if not isinstance(grid, xr.DataArray):
        return regional, residual
    args = dict(at=at, gaussian=gaussian) if gaussian else dict(at=at)
    text = _call_text("separate", args, edges, units)
    return (_like(grid, p.as_given(regional), text + ": regional"),
            _like(grid, p.as_given(residual), text + ": residual"))


# Above this gain at the shortest wavelength, a downward continuation without
# damping is mostly noise.
_NOISY_GAIN = 100


def _warn(grid, keywords, map_units, about):
    """Warns, as the command line notes, of a downward continuation that
    swamps the result with noise, and of a grid mostly blank."""
    rows, cols = np.shape(grid)[:2] if np.ndim(grid) == 2 else (2, 2)
    if any(name == "continuation" and v and v[0] < 0 for name, v in keywords):
        gain = _brackwen.continuation_gain(keywords, map_units, rows, cols, about)
        if gain > _NOISY_GAIN:
            warnings.warn(f"continuing down multiplies the shortest wavelength of the grid by {gain:.3g}; noise will "
                          "swamp the result: damping=A (try 0.001) keeps it bounded", RuntimeWarning, stacklevel=3)
    if isinstance(grid, np.ndarray) or (isinstance(grid, xr.DataArray) and not _is_dask(grid)):
        blank = float(np.mean(np.isnan(np.asarray(grid, dtype=np.float32)))) if np.size(grid) else 0.0
        if 0.5 < blank < 1:  # a wholly blank grid is refused
            warnings.warn(f"{100 * blank:.3g} % of the grid is blank: the smooth fill decides much of the result",
                          RuntimeWarning, stacklevel=3)


def _placement(grid, spacing, map_units):
    p = Placement.of(grid, spacing)
    if map_units and not p.known:
        raise ValueError("give spacing=(dy, dx) for a grid without coordinates, or units='grid'")
    return p


def _values(values, p):
    return np.ascontiguousarray(p.ascending(np.asarray(values)), dtype=np.float32)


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


def _is_dask(grid):
    return type(grid.data).__module__.startswith("dask")


def _lazy(data, about, keywords, mirror, map_units):
    """The dask array filtered block by block, each block with the overlap
    its operations need of its neighbours around it. Every block is measured
    in the whole grid's spacing (on a geographic grid, the metres of the
    whole grid's flat earth), so that it filters as the whole grid would. An
    axis that the overlap would cover whole is taken in one block."""
    dx, dy = _brackwen.length_spacing(data.shape[0], data.shape[1], about) if map_units else (1.0, 1.0)
    depth = {}
    for axis, reach in enumerate(_brackwen.overlap(keywords, map_units, dx, dy)):
        if reach >= data.shape[axis] or (reach and len(data.chunks[axis]) == 1):
            data = data.rechunk({axis: -1})
            depth[axis] = 0
        else:
            depth[axis] = reach
    block_about = dict(dx=dx, dy=dy, crs="projected")
    block = functools.partial(_filter_block, about=block_about, keywords=keywords, mirror=mirror,
                              map_units=map_units)
    return data.map_overlap(block, depth=depth, boundary="none", dtype=np.float32,
                            meta=np.empty((0, 0), dtype=np.float32))


def _filter_block(values, *, about, keywords, mirror, map_units):
    """One block; a block that is all blank stays blank (only a wholly blank
    grid is an error)."""
    values = np.ascontiguousarray(values, dtype=np.float32)
    if values.size == 0 or np.isnan(values).all():
        return values
    return _brackwen.filter(values, about, keywords, mirror, map_units, None)


def _like(grid, data, text):
    """A DataArray of `data` with the dims, coordinates, name and attributes
    of `grid`, and a line of history for the call."""
    out = xr.DataArray(data, dims=grid.dims, coords=grid.coords, name=grid.name, attrs=dict(grid.attrs))
    if "_FillValue" in grid.encoding:
        out.encoding["_FillValue"] = grid.encoding["_FillValue"]
    _add_history(out, text)
    return out


def _call_text(verb, args, edges, units):
    words = [f"{k}={v!r}" for k, v in args.items()] + [f"edges={edges!r}", f"units={units!r}"]
    return f"brackwen.{verb}({', '.join(words)})"


def _add_history(da, text):
    """Puts a dated line first in the history (newest first, as the command
    line, NCO and CDO write it)."""
    lines = str(da.attrs.get("history", "")).splitlines()
    da.attrs["history"] = "\n".join([f"{_stamp()}: {text}"] + lines)


def _stamp():
    return datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")

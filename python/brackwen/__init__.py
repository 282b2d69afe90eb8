"""Filtering potential-field grids in the wavenumber domain, on xarray.

    import brackwen
    g = brackwen.read("bouguer.tif")                 # an xarray.DataArray
    regional = brackwen.filter(g, lowpass=50000)     # lengths in map units
    brackwen.write(regional, "regional.nc")

A grid is a 2-D ``xarray.DataArray`` with dims (y, x) or (lat, lon), its
coordinates evenly spaced, or a numpy array with ``spacing=(dy, dx)`` whose
row 0 is the southern row. Blank nodes are NaN. Values are computed as the
``brackwen filter`` command computes them (the transform in double
precision, values kept as 4-byte reals), so the results are the same. A
DataArray backed by dask is filtered lazily in overlapping blocks, and
``filter_file`` filters a file larger than memory in overlapping tiles.
"""
from ._brackwen import __version__
from ._filter import filter, filter_file, operations, separate
from ._grid import read, write
from ._spectrum import spectrum

__all__ = ["read", "write", "filter", "filter_file", "separate", "spectrum", "operations", "__version__"]

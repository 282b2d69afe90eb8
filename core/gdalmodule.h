// GDAL's part of the core (gdalio.cpp) is a module of its own,
// brackwen-gdal.so, opened on the first file that needs GDAL: a DSAA job
// loads none of GDAL's hundred libraries. The module hands the core its
// functions in one table.
#pragma once
#include "core/gdalio.h"

namespace brackwen {

struct GdalFunctions {
  decltype(&readWithGdal) read;
  decltype(&writeWithGdal) write;
  decltype(&gdalDriverForExtension) driverForExtension;
  decltype(&gdalCanWrite) canWrite;
  decltype(&readHeaderWithGdal) header;
  decltype(&filterTilesWithGdal) tiles;
  decltype(&readWindowWithGdal) window;
  decltype(&readBytesWithGdal) readBytes;
  decltype(&gdalHoldsReals) holdsReals;
  decltype(&gdalDriversOfReals) driversOfReals;
};

// The module's functions, the module opened on the first call (beside the
// library, else in the installed module folder). Throws Error (`code`, with
// the loader's reason) when it cannot be opened; a later call tries again.
const GdalFunctions& gdal(ErrorCode code);

}  // namespace brackwen

// The module's one exported symbol: its table.
extern "C" const brackwen::GdalFunctions* brackwen_gdal_functions();

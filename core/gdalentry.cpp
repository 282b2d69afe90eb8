// The table that brackwen-gdal.so hands the core.
#include "core/gdalmodule.h"

// Hands out one table of function pointers under an unmangled C name, exported even when the build
// hides symbols by default.
extern "C" __attribute__((visibility("default"))) const brackwen::GdalFunctions* brackwen_gdal_functions() {
  // Entries are matched by position: gdalCanWrite and gdalHoldsReals share a signature, so
  // swapping them would still compile.
  static constexpr brackwen::GdalFunctions kFunctions{&brackwen::readWithGdal,           &brackwen::writeWithGdal,
                                                      &brackwen::gdalDriverForExtension, &brackwen::gdalCanWrite,
                                                      &brackwen::readHeaderWithGdal,     &brackwen::filterTilesWithGdal,
                                                      &brackwen::readWindowWithGdal,     &brackwen::readBytesWithGdal,
                                                      &brackwen::gdalHoldsReals,         &brackwen::gdalDriversOfReals};
  // Static storage keeps the pointer valid after the return, while the library stays loaded.
  return &kFunctions;
}

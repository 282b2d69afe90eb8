// What a value read from a grid file becomes in the grid: a blank (NaN)
// for the file's NoData value, NaN itself and Surfer's blank value; a
// packed value unpacked in double precision. Every reader of the GDAL
// module applies the same rule, so that each gives the same grid.
#pragma once
#include <cmath>
#include <limits>
#include <optional>

#include "brackwen/grid.h"

namespace brackwen {

class NodeValues {
 public:
  NodeValues(std::optional<double> nodata, const Packing& packing)
      : nodata_(nodata), nodataReal_(static_cast<float>(nodata.value_or(0))), packing_(packing) {}

  bool packed() const { return packing_.packed; }

  // A value of an unpacked file, as a 4-byte real.
  float plain(float v) const {
    return isBlank(v) || (nodata_ && (v == nodataReal_ || v == *nodata_)) ? std::numeric_limits<float>::quiet_NaN() : v;
  }

  // A stored value of a packed file: its NoData told apart before it is
  // unpacked, so that whole numbers beyond 2^24 keep their last digits.
  float unpacked(double raw) const {
    const double v = raw * packing_.scale + packing_.offset;
    return std::isnan(raw) || (nodata_ && raw == *nodata_) || isBlank(static_cast<float>(v))
               ? std::numeric_limits<float>::quiet_NaN()
               : static_cast<float>(v);
  }

 private:
  std::optional<double> nodata_;
  float nodataReal_;
  Packing packing_;
};

}  // namespace brackwen
